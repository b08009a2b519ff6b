/*
 * Builds the styled widgets of the maintenance pages and holds their style sheets, label font and
 * fallback size. Each Make function creates a child of the given page, places it by fixed
 * coordinates and shows it; the page owns the result and the caller only keeps a pointer. Text
 * that has a label font takes it from PageLabelFont, so a change there reaches captions, banners
 * and buttons alike.
 */
#include "maintenance/page_look.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

// Has no selector, so it applies to the widget it is set on and would pass on to that widget's
// children.
const char* const kBannerStyle =
    "border: 2px solid white;border-radius: 4px;padding: 2px;color: white;background-color: "
    "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #616161, stop: 0.5 #505050, stop: 0.6 #434343, stop:1 "
    "#656565);";

// The frame keeps its width of 2 pixels in each state and only changes colour, so the text does
// not move when the focus comes or goes.
const char* const kLineEditStyle =
    "QLineEdit:enabled {border: 2px solid black; border-radius: 2px;}QLineEdit:focus {border: 2px solid blue; "
    "border-radius: 2px;}QLineEdit:disabled {border: 2px solid gray; border-radius: 2px; background-color: "
    "#CEDEDC;}";

const char* const kRoundButtonStyle =
    "QPushButton:enabled { border: 2px solid black; border-radius: 8px; background-color: qlineargradient(x1: 0, "
    "y1: 0, x2: 0, y2: 1, stop: 0 #f6f7fa, stop: 1 #dadbde); }QPushButton:hover:enabled { border: 2px solid "
    "#0000ff; border-radius: 8px; color: #0000ff; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, "
    "stop: 0 #dadbde, stop: 1 #f6f7fa); }QPushButton:disabled { border: 2px solid gray; border-radius: 8px; "
    "color: gray; background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 "
    "#f6f7fa); }";

const char* const kProgressBarStyle =
    "QProgressBar { border: 2px solid grey; border-radius: 5px; text-align: center;} QProgressBar::chunk { "
    "background-color: #CD96CD; width: 10px; margin: 0.5px;}";

// A null pointer and a pixmap that failed to load are treated alike, so page layouts never start
// from an empty size.
QSize PageSize(const QPixmap* background)
{
    if (!background || background->isNull())
        return QSize(609, 391);
    return background->size();
}

QFont PageLabelFont()
{
    return QFont(QStringLiteral("Verdana"), 9, QFont::Bold, false);
}

// The title is escaped because it goes into markup: "A & B" becomes "A &amp; B" and is drawn as
// written.
QString PageTitleText(const QString& title)
{
    return QStringLiteral("<h3><font face=Verdana color=%1>%2</font></h3>")
        .arg(QStringLiteral("black"), title.toHtmlEscaped());
}

QLabel* MakePageTitle(QWidget* page, const QString& title)
{
    auto* label = new QLabel(PageTitleText(title), page);
    label->setGeometry(35, 8, 300, 24);
    // A child added to a page that is already visible stays hidden until it is shown itself, hence
    // the show() in each of these functions.
    label->show();
    return label;
}

QLabel* MakeBanner(QWidget* page, int x, int width)
{
    auto* label = new QLabel(page);
    // It names RAIDs from controller data: never read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QLatin1String(kBannerStyle));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(PageLabelFont());
    label->setGeometry(x, 45, width, 25);
    label->show();
    return label;
}

QLabel* MakeCaption(QWidget* page, const QString& text, int x, int y, int width, int height)
{
    auto* label = new QLabel(text, page);
    label->setFont(PageLabelFont());
    label->setGeometry(x, y, width, height);
    label->show();
    return label;
}

QLineEdit* MakeFramedEdit(QWidget* page, int x, int y, int width, int height)
{
    auto* edit = new QLineEdit(page);
    edit->setStyleSheet(QLatin1String(kLineEditStyle));
    edit->setGeometry(x, y, width, height);
    edit->show();
    return edit;
}

QPushButton* MakeRoundButton(QWidget* page, const QString& text, int x, int y, int width, int height)
{
    auto* button = new QPushButton(text, page);
    button->setFont(PageLabelFont());
    button->setStyleSheet(QLatin1String(kRoundButtonStyle));
    button->setGeometry(x, y, width, height);
    button->show();
    return button;
}

// The width is fixed at 80 pixels and the text has to adapt to it.
QPushButton* MakePlainButton(QWidget* page, const QString& text, const QString& tip, int x, int y)
{
    constexpr int kWidth = 80;
    auto* button = new QPushButton(text, page);
    // A longer translation takes a smaller size of the font, not a cut.
    QFont font = PageLabelFont();
    button->setFont(font);
    // sizeHint depends on the font, so each smaller size is set before the next test. From 9
    // points there are at most two steps, to 8 and then 7; a text still too wide at 7 keeps that
    // size.
    while (button->sizeHint().width() > kWidth && font.pointSize() > 7) {
        font.setPointSize(font.pointSize() - 1);
        button->setFont(font);
    }
    button->setToolTip(tip);
    button->setGeometry(x, y, kWidth, 22);
    button->show();
    return button;
}
