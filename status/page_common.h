#pragma once
// What the pages and windows of status/ build alike.

#include "controller/records.h"

class QLabel;
class QPixmap;
class QRect;
class QSize;
class QWidget;

// The size a page lays its widgets out for: the background's, or the
// shipped page background's (609 x 391) when the picture is missing.
QSize PageLayoutSize(const QPixmap* background);

// A shown heading of a shared title (translated in the shared context), in
// bold black Verdana, at geometry.
QLabel* NewTitleLabel(QWidget* parent, const char* sharedTitle, const QRect& geometry);

// A page's first copy of the controller cache: the API's records with their
// count when it knows a controller, otherwise zero records and 0.
int FirstCacheCopy(KVC61X_CONTROLLER_INFO (&into)[kMaxControllers]);
