// Event texts: the English text for mails and the translated one for windows.

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include "controller/event_texts.h"
#include "controller/kvraid_api.h"

namespace {

// Controller 0 and port 2 are counted from zero and appear in the texts as "Controller 1" and
// "Disk 3". The RAID text is a parameter because some codes carry other data in it, such as error
// bits for code 20 or a reading for code 28.
EVENT_LOG_INFO Event(int code, const QString& raidText = QStringLiteral("Data (R01)"))
{
    EVENT_LOG_INFO e;
    e.nCode = code;
    e.nController = 0;
    e.controllerText = QStringLiteral("77");
    e.nPort = 2;
    e.diskText = QStringLiteral("DiskModel (SN1)");
    e.raidText = raidText;
    return e;
}

// The two headings an event text can start with. Both end in a line feed, so the message begins on
// the next line.
const QString kDiskHead = QStringLiteral("[Controller 1: 77, Disk 3: DiskModel (SN1)]\n");
const QString kControllerHead = QStringLiteral("[Controller 1: 77]\n");

// Marks every word of the shared context, so the display text shows what
// went through translation.
class MarkingTranslator : public QTranslator {
public:
    // A null string tells Qt that there is no translation here, and it falls back to the source
    // text. Words looked up under another context would therefore appear without the angle
    // brackets and fail the comparisons.
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (QLatin1String(context) != QLatin1String("CKVRaidAPI"))
            return QString();
        return QLatin1Char('<') + QString::fromLatin1(source) + QLatin1Char('>');
    }
    // No translation file is loaded, so the base class would report itself empty and
    // installTranslator would return false.
    bool isEmpty() const override { return false; }
};

}  // namespace

TEST(EventTexts, EveryCodeHasItsSourceText)
{
    struct Case {
        int code;
        QString text;
    };
    const QString m = kDiskHead;
    const QString c = kControllerHead;
    // Codes 1 and 2 have no heading, codes about the RAID or the controller's sensors name only
    // the controller, and the rest name the disk too. The two spaces before "is" are intended: one
    // follows the RAID text, the other begins the translatable part " is in NORMAL state.".
    const std::vector<Case> cases = {
        {1, "Plug in a new RAID controller."},
        {2, "Unplug the existing RAID controller."},
        {3, m + "A member disk is plugged in.\nData (R01)  is in NORMAL state."},
        {4, c + "Data (R01)  has been rebuilt successfully."},
        {5, m + "A member disk is plugged in.\nData (R01)  is in BROKEN state."},
        {6, m + "A member disk is unplugged.\nData (R01)  is in BROKEN state."},
        {7, m + "A member disk is unplugged.\nData (R01)  is in BROKEN state.\nThe rebuilding process is suspended."},
        {8, m + "A member disk is plugged in.\nData (R01)  is in DEGRADED state."},
        {9, m + "A member disk is unplugged.\nData (R01)  is in DEGRADED state."},
        {10,
         m + "A member disk is unplugged.\nData (R01)  is in DEGRADED state.\nThe rebuilding process is suspended."},
        {11, m + "A member disk is plugged in.\nData (R01)  is in REBUILDING state."},
        {12, m + "A member disk is unplugged.\nData (R01)  is in REBUILDING state."},
        {14, m + "A member disk is plugged in.\nData (R01)  is in Backup state."},
        {18, m + "The disk is plugged in."},
        {19, m + "The disk is unplugged."},
        {22, c + "Data (R01)  is created."},
        {23, c + "Data (R01)  is deleted."},
        {24, m + "Data (R01) has added a spare disk."},
        {25, m + "The spare disk is deleted."},
        {28, c + "The voltage is abnormal. (Data (R01))"},
        {29, c + "The fan speed is abnormal. (Data (R01))"},
        {30, c + "The temperature is abnormal. (Data (R01))"},
    };
    CKVRaidAPI api;
    for (const Case& k : cases) {
        QString display, source;
        api.BuildEventText(Event(k.code), display, source);
        EXPECT_EQ(source, k.text) << k.code;
        EXPECT_EQ(display, k.text) << k.code;   // no translation installed
    }
    // Codes without a text must clear both strings, so that a caller reusing them does not show
    // the previous event. Code 20 is listed because the default RAID text "Data (R01)" is no
    // number, which leaves it without error bits.
    for (int code : {0, 13, 15, 16, 17, 20, 21, 26, 27, 31, -1, 1000}) {
        QString display = "old", source = "old";
        api.BuildEventText(Event(code), display, source);
        EXPECT_EQ(display, "") << code;
        EXPECT_EQ(source, "") << code;
    }
}

TEST(EventTexts, NumbersCountFromOneAndRecordTextsStayLiteral)
{
    CKVRaidAPI api;
    // The record texts look like placeholders themselves. Filling one value after another would
    // replace the %1 inside "R%1x" with a later value; here each must come out exactly as stored.
    // Controller 3 and port 4 read as 4 and 5.
    EVENT_LOG_INFO e = Event(9, QStringLiteral("R%1x %2 (%10)"));
    e.nController = 3;
    e.nPort = 4;
    e.diskText = QStringLiteral("Model %3 (%1)");
    e.controllerText = QStringLiteral("%2");
    QString display, source;
    api.BuildEventText(e, display, source);
    EXPECT_EQ(source, "[Controller 4: %2, Disk 5: Model %3 (%1)]\nA member disk is unplugged.\n"
                      "R%1x %2 (%10)  is in DEGRADED state.");

    // Code 10 puts a further sentence after the RAID text, so text behind an inserted value is
    // covered as well.
    e.nCode = 10;
    api.BuildEventText(e, display, source);
    EXPECT_TRUE(source.endsWith("R%1x %2 (%10)  is in DEGRADED state.\nThe rebuilding process is suspended."))
        << source.toStdString();

    // In a message the disk text "NULL" is shown as it is, unlike in the log, where it becomes an
    // empty field.
    e = Event(18);
    e.diskText = QStringLiteral("NULL");
    api.BuildEventText(e, display, source);
    EXPECT_EQ(source, "[Controller 1: 77, Disk 3: NULL]\nThe disk is plugged in.");
}

TEST(EventTexts, DiskErrorsListTheTextsOfTheSetBits)
{
    const QString heading = kDiskHead + "This disk has the following error(s):";
    struct Case {
        QString bits;
        QString text;
    };
    // The number is read as a 16-bit mask and the texts follow from the lowest bit up. 129 is 128
    // + 1, so bits 0 and 7 give two lines; 8192 is bit 13 alone. 49152 is 32768 + 16384: the value
    // is not zero, so the heading appears, but nothing follows it. Zero, text that is not wholly a
    // number, and values outside 0 to 65535 give an empty text without a heading.
    const std::vector<Case> cases = {
        {"129", heading + "\nAccess Disk Signature Error\nBad Sector Error"},
        {"8192", heading + "\nAccess Page 1 RAID Info Sector Error"},
        {"49152", heading},   // bits 14 and 15 have no text
        {"0", ""},
        {"NULL", ""},
        {"", ""},
        {"many", ""},
        {"65536", ""},
        {"-1", ""},
        {"12a", ""},
    };
    CKVRaidAPI api;
    for (const Case& k : cases) {
        QString display = "old", source = "old";
        api.BuildEventText(Event(20, k.bits), display, source);
        EXPECT_EQ(source, k.text) << k.bits.toStdString();
        EXPECT_EQ(display, k.text) << k.bits.toStdString();
    }
    QString display, source;
    // 16383 sets bits 0 to 13. The disk heading contributes one line feed and each of the fourteen
    // texts begins with another.
    api.BuildEventText(Event(20, "16383"), display, source);
    EXPECT_EQ(source.count('\n'), 1 + 14);
    // The count alone would not notice a text listed twice in place of another, so each table
    // entry is looked up too.
    for (int i = 0; i < kDiskErrorTextCount; ++i)
        EXPECT_TRUE(source.contains(QString::fromLatin1(g_szDiskErrorText[i]))) << i;
}

TEST(EventTexts, TheDisplayTextIsTranslatedAndTheSourceStaysEnglish)
{
    // QCoreApplication keeps a reference to argc and uses argv, so these locals are declared
    // before it and outlive it.
    int argc = 1;
    char name[] = "test_api";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    MarkingTranslator translator;
    // Installing needs an existing application object, which is why app is created first.
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));

    CKVRaidAPI api;
    QString display, source;
    api.BuildEventText(Event(3), display, source);
    // The brackets show what is looked up piece by piece: "Controller", "Disk" and each sentence.
    // Numbers, punctuation and record texts stay outside them. The space after "Data (R01)" lies
    // outside as well, while the one before "is" belongs to the translated part.
    EXPECT_EQ(display, "[<Controller> 1: 77, <Disk> 3: DiskModel (SN1)]\n<A member disk is plugged in.>\n"
                       "Data (R01) < is in NORMAL state.>");
    EXPECT_EQ(source, kDiskHead + "A member disk is plugged in.\nData (R01)  is in NORMAL state.");

    api.BuildEventText(Event(20, "129"), display, source);
    EXPECT_TRUE(display.endsWith("\n<This disk has the following error(s):>\n<Access Disk Signature Error>\n"
                                 "<Bad Sector Error>"))
        << display.toStdString();
    EXPECT_TRUE(source.endsWith("\nThis disk has the following error(s):\nAccess Disk Signature Error\n"
                                "Bad Sector Error"));

    api.BuildEventText(Event(28, "12.9 V"), display, source);
    // The reading in parentheses is appended after translation, so a translator sees only the
    // fixed sentence.
    EXPECT_EQ(display, "[<Controller> 1: 77]\n<The voltage is abnormal.> (12.9 V)");

    // The controller texts of codes 1 and 2 are translated like the others.
    api.BuildEventText(Event(1), display, source);
    EXPECT_EQ(display, "<Plug in a new RAID controller.>");
    EXPECT_EQ(source, "Plug in a new RAID controller.");
    api.BuildEventText(Event(2), display, source);
    EXPECT_EQ(display, "<Unplug the existing RAID controller.>");
    EXPECT_EQ(source, "Unplug the existing RAID controller.");
    // Takes the translator out while both it and the application object still exist.
    QCoreApplication::removeTranslator(&translator);
}

TEST(EventTexts, PlaceholdersAreFilledInOnePass)
{
    using kvc::FillPlaceholders;
    // The inserted "%2" is not scanned again; otherwise the result would be "x-x".
    EXPECT_EQ(FillPlaceholders("%1-%2", {"%2", "x"}), "%2-x");
    EXPECT_EQ(FillPlaceholders("%2 %1", {"a", "b"}), "b a");
    // Values go to the placeholders by rank of their numbers, not by the numbers as indexes: %1
    // gets a, %9 gets b and %10 gets c.
    EXPECT_EQ(FillPlaceholders("%9 %10 %1", {"a", "b", "c"}), "b c a");   // %10 is one placeholder
    EXPECT_EQ(FillPlaceholders("%3 and %7", {"low", "high"}), "low and high");
    // A placeholder with no value left stays in the text, and so does a percent sign without
    // digits.
    EXPECT_EQ(FillPlaceholders("%1 %2 100%", {"a"}), "a %2 100%");
    // %0 is not a placeholder, so it stays although a value is available.
    EXPECT_EQ(FillPlaceholders("%0 %", {"a"}), "%0 %");
}
