#pragma once
// The look the maintenance pages share: the title, the dark controller
// banner, the framed edits and rounded buttons, the label font.

#include <QFont>
#include <QSize>
#include <QString>

class QLabel;
class QPixmap;
class QLineEdit;
class QPushButton;
class QWidget;

extern const char* const kBannerStyle;
extern const char* const kLineEditStyle;
extern const char* const kRoundButtonStyle;
extern const char* const kProgressBarStyle;

// The size of the sub-page background, or the skin's 609 x 391 without one.
QSize PageSize(const QPixmap* background);

// Verdana, 9 points, bold.
QFont PageLabelFont();

// The page title in its rich-text form.
QString PageTitleText(const QString& title);

// Widgets made on the page at a fixed place and shown.
QLabel* MakePageTitle(QWidget* page, const QString& title);
QLabel* MakeBanner(QWidget* page, int x, int width);
QLabel* MakeCaption(QWidget* page, const QString& text, int x, int y, int width, int height);
QLineEdit* MakeFramedEdit(QWidget* page, int x, int y, int width, int height);
QPushButton* MakeRoundButton(QWidget* page, const QString& text, int x, int y, int width, int height);
// A bottom-right button with the label font and a tooltip, in the default look.
QPushButton* MakePlainButton(QWidget* page, const QString& text, const QString& tip, int x, int y);
