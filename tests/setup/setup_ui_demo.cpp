// Shows the installer's controls on a shaped window, for a look at the real
// painting on a desktop:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/tests/setup/setup_ui_demo --quit-after 3000 &
//   import -window root shot.png
//
// The images are drawn here, plain stand-ins for the installer's own skin.

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>
#include <QTimer>

#include "setup/bmp_btn_ctrl.h"
#include "setup/label_ctrl.h"
#include "setup/skin_bmp.h"

namespace {

// The colour of what lies outside the window's shape. main() passes the same colour to BuildRegion
// as RGB(255, 0, 255), so the two have to be changed together.
constexpr QRgb kCut = 0xFFFF00FF;

// Draws the window's picture: a rounded panel with a colour gradient and a light title strip, with
// the corners left in kCut.
QImage Background(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kCut);
    // Antialiasing is left off, as is QPainter's default. Smoothed edges would mix kCut into the
    // gradient, and such pixels would no longer equal the one colour the mask goes by.
    QPainter p(&image);
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), 24, 24);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(40, 70, 150));
    sky.setColorAt(1, QColor(20, 30, 70));
    p.fillPath(path, sky);
    // Keeps the strip inside the rounded shape. The second rectangle below spans the full width
    // from y = 6, where the curve still cuts off about 8 pixels at each side; without the clip it
    // would paint over kCut there.
    p.setClipPath(path);
    p.fillRect(QRect(0, 0, size.width(), 30).adjusted(24, 0, -24, 0), QColor(210, 215, 230));
    p.fillRect(QRect(0, 6, size.width(), 24), QColor(210, 215, 230));
    return image;
}

// The darker fill stays visible as a frame 2 pixels wide, because the face is painted over all but
// the edge.
QImage Button(QSize size, QColor face)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(face.darker(160));
    QPainter p(&image);
    p.fillRect(image.rect().adjusted(2, 2, -2, -2), face);
    return image;
}

// The white square of 17 pixels starts at x = 2 and leaves 2 pixels at the right of the 21. The
// tick is two strokes that meet at (9, 17).
QImage Box(bool ticked)
{
    QImage image(21, 24, QImage::Format_RGB32);
    image.fill(QColor(71, 93, 173));
    QPainter p(&image);
    p.fillRect(QRect(2, 4, 17, 17), Qt::white);
    if (ticked) {
        p.setPen(QPen(QColor(20, 120, 40), 3));
        p.drawLine(5, 12, 9, 17);
        p.drawLine(9, 17, 16, 7);
    }
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir images;
    // Has to come before the first control or CSkinBmp asks for an image, since they know their
    // pictures only by number.
    SetSkinResourceRoot(images.path());
    // The number is the file name: id 130 becomes 130.bmp in the temporary folder, which lasts
    // until main() returns.
    auto save = [&images](int id, const QImage& image) {
        image.save(images.filePath(QString::number(id) + QStringLiteral(".bmp")), "BMP");
    };
    save(130, Background(QSize(584, 411)));
    save(131, Button(QSize(111, 22), QColor(60, 110, 200)));
    save(132, Button(QSize(111, 22), QColor(30, 70, 150)));
    save(133, Button(QSize(111, 22), QColor(90, 140, 230)));
    save(134, Button(QSize(20, 17), QColor(190, 60, 60)));
    save(135, Button(QSize(20, 17), QColor(230, 90, 90)));
    save(136, Button(QSize(20, 17), QColor(130, 130, 130)));
    save(142, Box(false));
    save(143, Box(true));

    // Lives on the stack and is the parent of the controls below. Qt deletes a widget's children
    // with it, so none of them is deleted by hand, and as it is declared after app it goes first.
    QWidget window(nullptr, Qt::Window | Qt::FramelessWindowHint);
    CSkinBmp background(130);
    window.setMask(background.BuildRegion(RGB(255, 0, 255)));
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window, QPixmap::fromImage(background.Image()));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    // The brush repeats the picture, so the window has to be exactly as large as the image, or the
    // pattern would start again or be cut off and no longer fit the mask.
    window.resize(background.GetSize());
    const int W = window.width();

    auto* title = new CLabelCtrl(&window);
    title->setGeometry(14, 7, W - 60, 15);
    title->SetCaption(QStringLiteral("Kavrion HW RAID Manager - Installation Wizard"))
        .SetForeColor(RGB(85, 0, 0)).SetFace(QStringLiteral("Arial")).SetPointSize(11).SetBold(true)
        .SetTransparentBack(true);
    auto* message = new CLabelCtrl(&window);
    message->setGeometry(35, 55, W - 70, 35);
    message->SetCaption(QStringLiteral("The wizard is ready to install."))
        .SetForeColor(RGB(255, 255, 255)).SetFace(QStringLiteral("Arial")).SetPointSize(10).SetBold(true)
        .SetTransparentBack(true);
    auto* detail = new CLabelCtrl(&window);
    detail->setGeometry(200, 170, W - 230, 60);
    detail->SetCaption(QStringLiteral("Click Install to start the installation. Click Cancel to leave the wizard; "
                                      "a long text wraps at word ends."))
        .SetForeColor(RGB(255, 255, 255)).SetFace(QStringLiteral("Arial")).SetPointSize(9).SetBold(true)
        .SetTransparentBack(true);

    // From here to the blinking label, each control shows a feature of its own: a gradient, raised
    // text, rotation, a link and blinking.
    auto* gradient = new CLabelCtrl(&window, CLabelCtrl::SS_CENTER | CLabelCtrl::SS_CENTERIMAGE);
    gradient->setGeometry(20, 110, 160, 30);
    gradient->SetCaption(QStringLiteral("Gradient")).SetBackground(RGB(200, 30, 30), RGB(30, 30, 200), true)
        .SetForeColor(RGB(255, 255, 255)).SetThinBorder(true);
    auto* raised = new CLabelCtrl(&window, CLabelCtrl::SS_RIGHT);
    raised->setGeometry(20, 150, 160, 30);
    raised->SetCaption(QStringLiteral("Raised 3-D")).SetBackground(RGB(180, 180, 180)).SetForeColor(RGB(40, 40, 40))
        .SetPointSize(12).SetText3D(true, 0).SetStaticEdge(true);
    auto* rotated = new CLabelCtrl(&window);
    rotated->setGeometry(20, 190, 160, 120);
    rotated->SetCaption(QStringLiteral("Rotated 30")).SetBackground(RGB(230, 230, 200)).SetRotation(30, true);
    auto* link = new CLabelCtrl(&window);
    link->setGeometry(20, 320, 160, 20);
    link->SetCaption(QStringLiteral("https://example.com")).SetForeColor(RGB(160, 200, 255)).SetUnderline(true)
        .SetTransparentBack(true).SetUrlLink(true).SetHoverCursor(QCursor(Qt::PointingHandCursor));
    auto* blinking = new CLabelCtrl(&window);
    blinking->setGeometry(20, 345, 160, 20);
    blinking->SetCaption(QStringLiteral("Blinking text")).SetForeColor(RGB(255, 200, 0))
        .SetBackground(RGB(20, 30, 70)).BlinkText(true);

    auto* close = new CBmpBtnCtrl(&window);
    // No image is saved under 0. It fills the fourth place, where the check box below passes its
    // ticked picture, 143.
    close->SetBitmaps(134, 134, 135, 0, 136);
    close->FitToBitmap(W - 32, 11);
    auto* start = new CBmpBtnCtrl(&window, CBmpBtnCtrl::BS_DEFPUSHBUTTON | CBmpBtnCtrl::WS_TABSTOP);
    start->setText(QStringLiteral("Install"));
    start->SetBitmaps(131, 132, 133);
    // The window is 584 wide, so this button starts at 312 and Cancel at 451. With images 111 wide
    // that leaves 28 pixels between them and 22 at the right edge.
    start->FitToBitmap(W - 272, 380);
    auto* cancel = new CBmpBtnCtrl(&window, CBmpBtnCtrl::WS_TABSTOP);
    cancel->setText(QStringLiteral("Cancel"));
    cancel->SetBitmaps(131, 132, 133);
    cancel->FitToBitmap(W - 133, 380);
    // Disabled to show that state beside the enabled Install button, which uses the same three
    // images.
    cancel->setEnabled(false);
    auto* launch = new CBmpBtnCtrl(&window, CBmpBtnCtrl::BS_AUTOCHECKBOX | CBmpBtnCtrl::WS_TABSTOP);
    launch->resize(200, 20);
    launch->setText(QStringLiteral("Launch the application now"));
    launch->SetBitmaps(142, 142, 142, 143);
    launch->FitToBitmap(200, 235);
    launch->SetChecked(1);
    auto* wide = new CBmpBtnCtrl(&window);
    wide->setText(QStringLiteral("A 9-sliced button with a text too long for it"));
    wide->SetBitmaps(131, 132, 133);
    // Given a size of its own instead of FitToBitmap(), so that the image of 111 x 22 has to fill
    // 200 x 40.
    wide->setGeometry(200, 280, 200, 40);
    // The window has no system frame and so no close button from the desktop; this is the button
    // that ends the program.
    QObject::connect(close, &QAbstractButton::clicked, &app, &QApplication::quit);

    window.move(40, 40);
    window.show();
    window.activateWindow();
    start->setFocus();

    // indexOf() gives -1 when the option is missing, and place 0 is the program's own name. The
    // option counts only when a value follows it: "--quit-after 3000" ends the program after three
    // seconds, and a value that is no number reads as 0 and ends it almost at once.
    const int quit = app.arguments().indexOf(QStringLiteral("--quit-after"));
    if (quit > 0 && quit + 1 < app.arguments().size())
        QTimer::singleShot(app.arguments().at(quit + 1).toInt(), &app, &QApplication::quit);
    return app.exec();
}
