// Shows the skinned pop-up windows, and the main window's skin laid out with
// the shared buttons and charts, for a look at the real thing on a desktop:
//
//   xvfb-run -a -s "-screen 0 1600x900x24" build/tests/shell/skin_demo --quit-after 3000 &
//   import -window root shot.png
//
// Options: --images DIR (default: the build's Images folder), --lang KEY
// (en, ja, zh_CN, zh_TW), --quit-after MS, --idle (the idle animation in
// place of the rebuild display).

#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QProgressBar>
#include <QTimer>
#include <QTranslator>

#include "shell/about_window.h"
#include "shell/disk_chart.h"
#include "shell/message_window.h"
#include "shell/process_objects.h"
#include "shell/progress_message.h"
#include "shell/raid_colours.h"
#include "shell/skin_button.h"
#include "texts/shared_texts.h"

namespace {

// The main window's skin with its buttons, laid out as the main window
// places them, and a page of disk charts.
class SkinPreview : public QWidget {
public:
    // Builds the whole page in one pass, with all widgets as children of this window. Only the
    // last part depends on idle: it shows either the single idle animation or the two rebuild
    // animations with their text.
    explicit SkinPreview(bool idle)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        // Each pixmap is allocated on its own because the buttons keep its address. If the vector
        // held the pixmaps by value, its growth would move them and leave those addresses
        // dangling.
        auto load = [this](const char* name) {
            m_images.push_back(new QPixmap(SkinImagePath(QString::fromLatin1(name))));
            return m_images.back();
        };
        const QPixmap* bg = load("RaidGUI.bmp");
        // The window has no frame, so the mask alone gives it its outline.
        setMask(QBitmap::fromPixmap(*load("RaidGUI_mask.bmp")));
        QPalette pal = palette();
        // The picture becomes the window's background brush. It is drawn only because automatic
        // background filling is switched on below.
        pal.setBrush(QPalette::All, backgroundRole(), QBrush(*bg));
        setPalette(pal);
        setAutoFillBackground(true);
        resize(bg->size());
        const int W = bg->width();
        const int H = bg->height();

        auto label = [this](const QPixmap* p, QPoint at) {
            auto* l = new QLabel(this);
            l->setPixmap(*p);
            l->setGeometry(QRect(at, p->size()));
        };
        label(load("RaidAPTitle.bmp"), QPoint(266, 13));
        label(load("Company.bmp"), QPoint(W - 40, 163));

        auto button = [&](const char* stem, QPoint at, bool toggle, int id) {
            const QString s = QString::fromLatin1(stem);
            auto* b = new SkinButton(load(qPrintable(s + "_normal.bmp")), load(qPrintable(s + "_click.bmp")),
                                     load(qPrintable(s + "_rollover.bmp")), QString(), id, toggle, this);
            // The last three entries are this button's images. C++ does not fix the order in which
            // the three load calls above run, so the entry picked may be any of them, which works
            // because the three share one size.
            b->setGeometry(QRect(at, m_images[m_images.size() - 3]->size()));
            return b;
        };
        // The title bar buttons are placed from the right edge, 27 pixels apart. With the skin 796
        // pixels wide, this one starts at 796 - 117 = 679.
        button("about", QPoint(W - 117, 26), false, -1);
        button("mini", QPoint(W - 90, 26), false, -1);
        button("close", QPoint(W - 63, 26), false, -1);
        button("mute", QPoint(W - 30 - 75, 64), false, -1);
        button("Basic", QPoint(0, 115), true, 100)->setPressed(true);
        button("Advanced", QPoint(0, 290), true, 101);

        // Loaded once and shared by the three tabs, which all have the same outline.
        const QPixmap* tabMask = load("TabButton_mask.bmp");
        const char* tabs[3] = {"RaidST", "Event", "Config"};
        for (int i = 0; i < 3; ++i) {
            const QString s = QString::fromLatin1(tabs[i]);
            auto* t = new ShapedButton(load(qPrintable(s + "_normal.bmp")), load(qPrintable(s + "_click.bmp")),
                                       load(qPrintable(s + "_rollover.bmp")), tabMask, 10 + i, this);
            // The step equals the tab height of 66, so the tabs touch: they start at 118, 184 and
            // 250.
            t->move(46, 118 + 66 * i);
            if (i == 0)
                t->setPressed(true);
        }

        // A page with a disk map drawn by the charts.
        auto* title = new QLabel(QStringLiteral("<b>%1</b>").arg(SharedText(g_szCommonText[TEXT_RAID_DISK_INFO])),
                                 this);
        title->setGeometry(170, 106, 400, 22);
        const QColor chartBg(206, 222, 220);
        for (int port = 0; port < 5; ++port) {
            auto* disk = new DiskChart(chartBg, this);
            // Rows lie 48 pixels apart and are 44 high, which leaves a gap of 4. The fifth row
            // ends at 140 + 4 * 48 + 44 = 376.
            disk->setGeometry(170, 140 + port * 48, 300, 44);
            disk->setShape(DiskChart::RoundedRectangle, QRect(2, 2, 290, 38), false);
            QLinearGradient g(0, 0, 0, 40);
            // Runs from a lighter tone at the top to the plain slot colour at the bottom, so each
            // disk looks slightly raised.
            g.setColorAt(0, RaidColour(port % 5).lighter(130));
            g.setColorAt(1, RaidColour(port % 5));
            disk->setBrush(QBrush(g), false);
            disk->setPenStyle(1, int(Qt::SolidLine), false);
            // One row, port 3, gets the warning picture and another status text, so both looks can
            // be compared. Its label reads 4, because the numbers shown start at 1.
            QPixmap icon(SkinImagePath(port == 3 ? QStringLiteral("Warning.png") : QStringLiteral("Info.png")));
            disk->setPixmapText(icon, QStringLiteral("%1 %2 - %3").arg(SharedText(g_szCommonText[TEXT_DISK]))
                                          .arg(port + 1)
                                          .arg(SharedText(g_szRaidStatus[port == 3 ? 1 : 3])),
                                false);
        }
        auto* pie = new DiskChart(chartBg, this);
        pie->setGeometry(500, 160, 200, 200);
        pie->setShape(DiskChart::Pie, QRect(10, 10, 180, 180), false);
        // Each slice starts where the one before ends: 90 + 120 = 210 and 210 + 90 = 300. The
        // spans add up to 360, so the pie closes without a gap.
        const int starts[3] = {90, 210, 300};
        const int spans[3] = {120, 90, 150};
        const QBrush brushes[3] = {QBrush(RaidColour(1)), QBrush(RaidColour(2)), QBrush(RaidColour(3))};
        pie->setPieSlices(starts, spans, brushes, 3, false);

        // The status display: the rebuild animations and text.
        auto movie = [this](const char* name, QRect at) {
            auto* l = new QLabel(this);
            auto* m = new QMovie(SkinImagePath(QString::fromLatin1(name)), QByteArray(), this);
            // Keeps the decoded frames, so an endlessly looping animation is not decoded again on
            // each round.
            m->setCacheMode(QMovie::CacheAll);
            l->setMovie(m);
            l->setGeometry(at);
            m->start();
        };
        if (idle) {
            movie("center.gif", QRect(W / 2 - 75, H - 63, 164, 48));
            // Leaves the constructor here, so the idle display has neither the rebuild animations
            // nor the status text.
            return;
        }
        movie("speed_left.gif", QRect(105, H - 71, 208, 43));
        movie("speed_right.gif", QRect(W - 303, H - 71, 208, 43));
        auto* status = new QLabel(this);
        status->setWordWrap(true);
        QFont f(QStringLiteral("Verdana"), 8);
        f.setBold(true);
        status->setFont(f);
        status->setAlignment(Qt::AlignCenter);
        // The first call fills %1 to %3 together, and each later one fills the lowest marker left:
        // 1 goes to %4, 0 to %5, the disk word to %6, 3 to %7 and 42 to %8. The percent sign after
        // %8 is no marker and stays, which gives (42%).
        status->setText(QStringLiteral("<font color=blue>%1 %2<br>%3%4, P%5<br>%6%7 (%8%)</font>")
                            .arg(SharedText(g_szRaidStatus[2]), SharedText(g_szRaidLevel[5]),
                                 SharedText(g_szCommonText[TEXT_CONTROLLER]))
                            .arg(1)
                            .arg(0)
                            .arg(SharedText(g_szCommonText[TEXT_DISK]))
                            .arg(3)
                            .arg(42));
        // Fits between the two animations: the left one ends at 105 + 208 = 313, the text runs
        // from 328 to 483 and the right one starts at 493.
        status->setGeometry(W / 2 - 70, H - 67, 155, 50);
    }
    // Frees what load() allocated, since the buttons only borrow the pixmaps.
    ~SkinPreview() override { qDeleteAll(m_images); }

private:
    std::vector<QPixmap*> m_images;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QString images = QStringLiteral(KV_BUILD_IMAGES_DIR);
    QString lang = QStringLiteral("en");
    int quitAfter = 0;
    const QStringList args = app.arguments();
    const bool idle = args.contains(QLatin1String("--idle"));
    // The bound i + 1 makes sure that a value follows the option, so an option given last without
    // one is ignored. The ++i in the branches steps over the value. The --idle switch takes no
    // value and is looked up separately, wherever it stands.
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--images"))
            images = args[++i];
        else if (args[i] == QLatin1String("--lang"))
            lang = args[++i];
        else if (args[i] == QLatin1String("--quit-after"))
            quitAfter = args[++i].toInt();
    }
    // Must be set before the windows below are built, because they load their pictures while being
    // constructed.
    g_imagesDir = images + QLatin1Char('/');
    AppName = QStringLiteral("KV RAID Manager");

    QTranslator translator;
    // An unknown language key is no error: no translator is installed and the source texts are
    // shown.
    if (translator.load(QStringLiteral(":/translations/KVRaidMgr_%1.qm").arg(lang)))
        QCoreApplication::installTranslator(&translator);

    // Declared before the windows that take it as parent, so it is destroyed after the local ones.
    SkinPreview preview(idle);
    preview.move(10, 10);
    preview.show();

    // The text is rich text, so the program name is escaped before it goes between the tags.
    AboutWindow about(QStringLiteral("<font color=blue>%1<br>%2 %3<br>%4<br>%5</font>")
                          .arg(AppName.toHtmlEscaped(), SharedText(g_szCommonText[TEXT_VERSION]),
                               QStringLiteral("1.0.0"), QStringLiteral("KV Storage"),
                               SharedText(g_szCommonText[TEXT_RIGHTS])),
                      &preview, true);
    about.move(830, 10);
    about.show();

    ProgressMessage progress(AppName, &preview);
    // The progress window is modal by default and would block input to the others. This has to
    // come before show(), as Qt ignores a change of modality on a visible window until it is shown
    // again.
    progress.setWindowModality(Qt::NonModal);
    progress.move(1230, 10);
    progress.show();
    progress.startProgress();

    const char* texts[3] = {
        "Controller 1: RAID 5 (P0) was created.",
        "Controller 1: Disk 3 (ST2000DM008, Z4Z1ABCD) was unplugged. RAID 5 (P0) is degraded.",
        "Controller 1: Disk 2 <b>reports errors</b> & needs attention (raw 129).",
    };
    std::vector<MessageWindow*> messages;
    for (int kind = 0; kind < 3; ++kind) {
        auto* m = new MessageWindow(QString::fromLatin1(texts[kind]), kind, &preview, false);
        // Lays the windows out in two columns: (830, 370), (1180, 370) and, in the next row, (830,
        // 660).
        m->move(830 + 350 * (kind % 2), 370 + 290 * (kind / 2));
        m->show();
        messages.push_back(m);
    }
    // A missing, zero or non-numeric value leaves quitAfter at 0, and then no timer ends the
    // program.
    if (quitAfter > 0)
        QTimer::singleShot(quitAfter, &app, &QCoreApplication::quit);
    return app.exec();
}
