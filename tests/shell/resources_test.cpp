// The compiled-in skin and translations, and the copy of the skin beside the
// program.

#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QBitmap>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMovie>
#include <QRegion>
#include <QTranslator>

#include "controller/event_texts.h"
#include "shell/process_objects.h"
#include "texts/shared_texts.h"

namespace {

// One row of the picture table: the file name inside the image folder, and the width and height in
// pixels.
struct SkinImage {
    const char* name;
    int width;
    int height;
};

// Every picture the windows load, with the size their layout relies on.
const SkinImage kSkin[] = {
    {"RaidGUI.bmp", 796, 575},        {"RaidGUI_mask.bmp", 796, 575},  {"subpage_bg.bmp", 609, 391},
    {"about_normal.bmp", 20, 20},     {"about_click.bmp", 20, 20},     {"about_rollover.bmp", 20, 20},
    {"mini_normal.bmp", 20, 20},      {"mini_click.bmp", 20, 20},      {"mini_rollover.bmp", 20, 20},
    {"close_normal.bmp", 20, 20},     {"close_click.bmp", 20, 20},     {"close_rollover.bmp", 20, 20},
    {"mute_normal.bmp", 30, 30},      {"mute_click.bmp", 30, 30},      {"mute_rollover.bmp", 30, 30},
    {"RaidST_normal.bmp", 101, 66},   {"RaidST_click.bmp", 101, 66},   {"RaidST_rollover.bmp", 101, 66},
    {"AdvRaidST_normal.bmp", 101, 66}, {"AdvRaidST_click.bmp", 101, 66}, {"AdvRaidST_rollover.bmp", 101, 66},
    {"Event_normal.bmp", 101, 66},    {"Event_click.bmp", 101, 66},    {"Event_rollover.bmp", 101, 66},
    {"Mail_normal.bmp", 101, 66},     {"Mail_click.bmp", 101, 66},     {"Mail_rollover.bmp", 101, 66},
    {"Config_normal.bmp", 101, 66},   {"Config_click.bmp", 101, 66},   {"Config_rollover.bmp", 101, 66},
    {"AdvConfig_normal.bmp", 101, 66}, {"AdvConfig_click.bmp", 101, 66}, {"AdvConfig_rollover.bmp", 101, 66},
    {"ButtonBackup_normal.bmp", 101, 66}, {"ButtonBackup_click.bmp", 101, 66},
    {"ButtonBackup_rollover.bmp", 101, 66},
    {"Firmware_normal.bmp", 101, 66}, {"Firmware_click.bmp", 101, 66}, {"Firmware_rollover.bmp", 101, 66},
    {"SysInfo_normal.bmp", 101, 66},  {"SysInfo_click.bmp", 101, 66},  {"SysInfo_rollover.bmp", 101, 66},
    {"Misc_normal.bmp", 101, 66},     {"Misc_click.bmp", 101, 66},     {"Misc_rollover.bmp", 101, 66},
    {"Aes_normal.bmp", 101, 66},      {"Aes_click.bmp", 101, 66},      {"Aes_rollover.bmp", 101, 66},
    {"Basic_normal.bmp", 33, 173},    {"Basic_click.bmp", 33, 173},    {"Basic_rollover.bmp", 33, 173},
    {"Advanced_normal.bmp", 33, 173}, {"Advanced_click.bmp", 33, 173}, {"Advanced_rollover.bmp", 33, 173},
    {"TabButton_mask.bmp", 101, 66},  {"RaidAPTitle.bmp", 264, 56},    {"Company.bmp", 34, 240},
    {"Raidlogo.png", 64, 64},         {"tray_about.png", 32, 32},      {"tray_show.png", 32, 32},
    {"tray_close.png", 32, 32},       {"Exit.png", 32, 32},            {"Info.png", 16, 16},
    {"Warning.png", 16, 16},          {"Error.png", 16, 16},           {"center.gif", 164, 48},
    {"speed_left.gif", 208, 43},      {"speed_right.gif", 208, 43},    {"messageGUI.bmp", 335, 264},
    {"messageGUI_mask.bmp", 335, 264}, {"button_normal.bmp", 59, 20},  {"button_click.bmp", 59, 20},
    {"button_rollover.bmp", 59, 20},  {"msgTitle_info.bmp", 114, 32},  {"msgTitle_warning.bmp", 114, 32},
    {"msgTitle_error.bmp", 114, 32},  {"message_info.bmp", 229, 45},   {"message_warning.bmp", 229, 45},
    {"message_error.bmp", 229, 45},   {"aboutGUI.bmp", 381, 344},      {"aboutGUI_mask.bmp", 381, 344},
    {"ok_normal.bmp", 35, 31},        {"ok_click.bmp", 35, 31},        {"ok_rollover.bmp", 35, 31},
    {"aboutTitle.bmp", 111, 112},
    // The status page.
    {"Controller.png", 16, 16},       {"NormalRaid.png", 16, 16},      {"NormalRaid_Aes.png", 16, 16},
    {"NormalRaid_AesFail.png", 16, 16}, {"AbnormalRaid.png", 16, 16},  {"AdvancedInfo.png", 16, 16},
    {"NormalDisk.png", 28, 28},       {"AbnormalDisk.png", 28, 28},    {"splitter.bmp", 9, 333},
    // The mail page.
    {"selectEvents_normal.png", 30, 26}, {"clearEvents_normal.png", 30, 26},
    // Named by the installation's image list.
    {"RaidGUI_gray.bmp", 796, 575},   {"subpage_bg_gray.bmp", 609, 391}, {"AdvInfoGUI.bmp", 541, 392},
    {"AdvInfoGUI_mask.bmp", 541, 392}, {"SmartInfoGUI.bmp", 541, 392}, {"AdvInfoButton_normal.bmp", 59, 20},
    {"AdvInfoButton_click.bmp", 59, 20}, {"AdvInfoButton_rollover.bmp", 59, 20}, {"AboutDlg.bmp", 381, 344},
    {"message_about.bmp", 229, 45},   {"green_tab.bmp", 101, 66},
    // The configuration pages.
    {"Delete.png", 16, 16},
};

// Names the compiled-in copy of a picture, not the one on disk beside the program.
QString ResourcePath(const char* name)
{
    return QStringLiteral(":/Images/") + QString::fromLatin1(name);
}

}  // namespace

TEST(Skin, EveryPictureIsCompiledInWithItsSize)
{
    for (const SkinImage& s : kSkin) {
        // QImage is null both when the resource is missing and when its data cannot be decoded, so
        // one check covers the two cases.
        const QImage img(ResourcePath(s.name));
        ASSERT_FALSE(img.isNull()) << s.name;
        EXPECT_EQ(img.size(), QSize(s.width, s.height)) << s.name;
    }
    // Nothing is shipped that no window names.
    std::set<QString> known;
    // The loop above finds pictures that are listed but not compiled in, and this part finds the
    // reverse. A new picture therefore needs a row in kSkin, or the test fails on its name.
    for (const SkinImage& s : kSkin)
        known.insert(QString::fromLatin1(s.name));
    for (const QString& name : QDir(QStringLiteral(":/Images")).entryList(QDir::Files))
        EXPECT_TRUE(known.count(name)) << qPrintable(name);
}

TEST(Skin, MasksKeepTheBlackPartAndCutTheCorners)
{
    // For each mask, one pixel that must stay visible and one that must be cut away. Some lie
    // right at the edge: in the 381 by 344 about mask, (380, 343) is the last pixel at the bottom
    // right.
    const struct {
        const char* mask;
        QPoint kept;
        QPoint cut;
    } cases[] = {
        {"RaidGUI_mask.bmp", QPoint(400, 300), QPoint(1, 1)},
        {"RaidGUI_mask.bmp", QPoint(2, 200), QPoint(2, 50)},  // the mode buttons stand out on the left
        {"messageGUI_mask.bmp", QPoint(167, 132), QPoint(0, 0)},
        {"aboutGUI_mask.bmp", QPoint(190, 170), QPoint(380, 343)},
        {"TabButton_mask.bmp", QPoint(100, 33), QPoint(0, 0)},
        {"AdvInfoGUI_mask.bmp", QPoint(270, 196), QPoint(540, 0)},
    };
    for (const auto& c : cases) {
        // QBitmap::fromPixmap turns dark pixels into set bits and QRegion takes in the set bits,
        // so black is what remains of a window and white is cut off.
        const QRegion region(QBitmap::fromPixmap(QPixmap(ResourcePath(c.mask))));
        EXPECT_TRUE(region.contains(c.kept)) << c.mask;
        EXPECT_FALSE(region.contains(c.cut)) << c.mask;
    }
    // Everything a window places must lie inside its outline (the mode
    // buttons but for their rounded outer corners).
    const QRegion main(QBitmap::fromPixmap(QPixmap(ResourcePath("RaidGUI_mask.bmp"))));
    // A mode button measures 33 by 173, and two overlapping rectangles describe it. For the one at
    // (0, 115), the first leaves out the 10 leftmost columns and the second the top and bottom 10
    // rows, so just the outer corners of 10 by 10 go unchecked. Elsewhere one rectangle spans a
    // whole group: 679 to 753 holds three buttons of 20 pixels placed 27 apart.
    for (const QRect& r : {QRect(147, 94, 609, 391), QRect(10, 115, 23, 173), QRect(0, 125, 33, 153),
                           QRect(10, 290, 23, 173), QRect(0, 300, 33, 153),
                           QRect(46, 118, 101, 264), QRect(679, 26, 74, 20), QRect(323, 504, 164, 56),
                           QRect(105, 504, 596, 43)})
        EXPECT_EQ(main.intersected(r), QRegion(r)) << r.x() << "," << r.y();
}

TEST(Skin, AnimationsPlay)
{
    for (const char* name : {"center.gif", "speed_left.gif", "speed_right.gif"}) {
        QImageReader reader(ResourcePath(name));
        ASSERT_TRUE(reader.supportsAnimation()) << name;
        // QImageReader reports -1 for an animation that repeats without end. Any other value would
        // let the picture come to rest while the window still shows it.
        EXPECT_EQ(reader.loopCount(), -1) << name;  // for ever
        std::vector<QImage> frames;
        QImage frame;
        // read() fails after the last frame, even though the animation itself loops, so this
        // collects each frame once.
        while (reader.read(&frame)) {
            // The delay belongs to the frame just read. A delay of zero would give that frame no
            // time on the screen.
            EXPECT_GT(reader.nextImageDelay(), 0) << name;
            frames.push_back(frame);
        }
        // This must be an ASSERT, because front() on an empty vector is undefined. With at least
        // six frames the middle index is 3 or more, so the comparison below is between two
        // different frames.
        ASSERT_GT(frames.size(), 5u) << name;
        // The picture moves.
        EXPECT_NE(frames.front(), frames[frames.size() / 2]) << name;
        QMovie movie(ResourcePath(name));
        EXPECT_TRUE(movie.isValid()) << name;
    }
}

TEST(Skin, CopiedBesideTheProgram)
{
    // The build passes this folder in as a macro. Only the presence of each file is checked here,
    // not its size or content.
    const QDir copy(QStringLiteral(KV_BUILD_IMAGES_DIR));
    for (const SkinImage& s : kSkin)
        EXPECT_TRUE(copy.exists(QString::fromLatin1(s.name))) << s.name;
}

TEST(Skin, RegisteringTheResourcesAgainChangesNothing)
{
    // Finding the picture before the first call shows that the resources are registered already,
    // so both calls below are repeats.
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/Images/RaidGUI.bmp")));
    RegisterShellResources();
    RegisterShellResources();
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Images/RaidGUI.bmp")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/translations/KVRaidMgr_en.qm")));
}

namespace {

// Every source text translated in the shared context: the shared tables (the
// two unnamed RAID states aside), the event phrases and the disk error texts.
std::vector<const char*> SharedSources()
{
    // Collects the tables' own pointers and copies no text. The tables must stay in place while
    // the list is used.
    std::vector<const char*> all;
    // Each count has to match its table, since the range from table to table + count is read
    // without any further check.
    auto add = [&all](const char* const* table, int count) { all.insert(all.end(), table, table + count); };
    add(g_szCommonText, kCommonTextCount);
    add(g_szButtonText, kButtonTextCount);
    add(g_szConfigMessage, kConfigMessageCount);
    add(g_szRaidLevel, kRaidLevelCount);
    // Takes the first six states by a fixed number instead of a count constant, which leaves out
    // the unnamed ones behind them. A newly named state has to be added to this number too.
    add(g_szRaidStatus, 6);
    add(g_szRaidListHeader, kRaidListHeaderCount);
    add(g_szEventClass, kEventClassCount);
    add(g_szSmartName, kSmartNameCount);
    add(g_szEventText, kEventTextCount);
    add(g_szDiskErrorText, kDiskErrorTextCount);
    return all;
}

}  // namespace

TEST(Translations, EveryLanguageLoadsAndCoversTheSharedTexts)
{
    const struct {
        const char* key;
        const char* disk;
    } cases[] = {{"en", "Disk"}, {"ja", "ディスク"}, {"zh_CN", "磁盘"}, {"zh_TW", "磁碟"}};
    for (const auto& c : cases) {
        QTranslator translator;
        // Loading must succeed before anything else is asked, otherwise each text would be
        // reported as missing and hide the real cause.
        ASSERT_TRUE(translator.load(QStringLiteral(":/translations/KVRaidMgr_%1.qm").arg(QLatin1String(c.key))))
            << c.key;
        // One known word per language shows that the file really holds that language. The expected
        // words are read as UTF-8, so this source must be saved in that encoding.
        EXPECT_EQ(translator.translate("CKVRaidAPI", "Disk"), QString::fromUtf8(c.disk)) << c.key;

        // QTranslator returns an empty string for an entry it does not have. This proves that a
        // translation exists, not that it is right, and the message names both the language and
        // the source text.
        auto covered = [&](const char* context, const char* source) {
            EXPECT_FALSE(translator.translate(context, source).isEmpty()) << c.key << ": " << source;
        };
        for (const char* s : SharedSources())
            covered("CKVRaidAPI", s);
        // These two texts are looked up under the context of their own window, not under the
        // shared one, so the loop above does not reach them.
        covered("AboutWindow", "OK button");
        covered("ProgressMessage", "RAID Configuration fail! Please retry it.");
    }
}

TEST(Translations, EnglishTranslatesEverySharedTextToItself)
{
    // Asked directly, the file answers nothing for an entry it lacks (the
    // application's lookup would hand back the source text instead).
    QTranslator translator;
    ASSERT_TRUE(translator.load(QStringLiteral(":/translations/KVRaidMgr_en.qm")));
    auto itself = [&](const char* s) {
        // Comparing as std::string makes a failure print both texts in readable form. An edited
        // source text fails here until the English file is changed along with it.
        EXPECT_EQ(translator.translate("CKVRaidAPI", s).toStdString(), std::string(s));
    };
    for (const char* s : SharedSources())
        itself(s);

    // From here the lookup goes through the application, the way SharedText is used by the
    // windows, and no longer asks the translator directly.
    QCoreApplication::installTranslator(&translator);
    EXPECT_EQ(SharedText(g_szCommonText[TEXT_DISK]), QStringLiteral("Disk"));
    // The application is shared with the other tests, so the local translator is taken out again
    // before it is destroyed.
    QCoreApplication::removeTranslator(&translator);
}
