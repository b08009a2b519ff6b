#pragma once
// Texts and the RAID password alphabet shared by the windows, the pages and
// the controller interface's event texts. The tables hold English source
// texts; whoever shows an entry translates it in the context "CKVRaidAPI".
// Qt Core only, so that the controller interface may use them; the colours
// that go with them are the widgets' (shell/raid_colours.h).

#include <cstdint>

#include <QChar>
#include <QString>

constexpr int kCommonTextCount = 29;
constexpr int kButtonTextCount = 6;
constexpr int kConfigMessageCount = 6;
constexpr int kRaidLevelCount = 8;
constexpr int kRaidStatusCount = 8;
constexpr int kRaidListHeaderCount = 5;
constexpr int kEventClassCount = 3;
constexpr int kSmartNameCount = 16;

extern const char* const g_szCommonText[kCommonTextCount];
extern const char* const g_szButtonText[kButtonTextCount];
extern const char* const g_szConfigMessage[kConfigMessageCount];
extern const char* const g_szRaidLevel[kRaidLevelCount];
extern const char* const g_szRaidStatus[kRaidStatusCount];
extern const char* const g_szRaidListHeader[kRaidListHeaderCount];
extern const char* const g_szEventClass[kEventClassCount];
extern const uint8_t g_nSmartId[kSmartNameCount];
extern const char* const g_szSmartName[kSmartNameCount];

// The 94 characters a RAID password may hold; never translated.
extern const char g_szPasswordChars[];

// Indexes into g_szCommonText that code refers to by name.
enum CommonText {
    TEXT_DISK = 0,
    TEXT_CONTROLLER = 1,
    TEXT_UNRELEASED = 3,
    TEXT_VERSION = 6,
    TEXT_RAID_DISK_INFO = 8,
    TEXT_EVENT_LOG_VIEWER = 9,
    TEXT_BASIC_CONFIG = 10,
    TEXT_SMART_INFO = 11,
    TEXT_EMAIL_SETTINGS = 12,
    TEXT_ADVANCED_CONFIG = 13,
    TEXT_FIRMWARE_INFO = 14,
    TEXT_SYSTEM_INFO = 15,
    TEXT_NO_CONTROLLER = 16,
    TEXT_CONFIGURE_RAID = 17,
    TEXT_SUPPORT_PASSWORD = 18,
    TEXT_NEW_VOLUME = 19,
    TEXT_NO_RAID = 20,
    TEXT_SPARE = 21,
    TEXT_BACKUP_SETTINGS = 22,
    TEXT_BAD = 23,
    TEXT_TARGET = 25,
    TEXT_RIGHTS = 26,
    TEXT_RAID_SETTINGS = 27,
};

// An entry translated in the shared context.
QString SharedText(const char* source);

// The name of a SMART attribute number, or nullptr when it has none.
const char* SmartName(uint8_t attributeId);

// Whether a character may stand in a RAID password.
bool IsPasswordChar(QChar c);
