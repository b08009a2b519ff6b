/*
 * Defines the fixed layouts in which a controller's state is cached, copied and turned into
 * requests, with the values their byte fields take. A controller record nests its disk ports and
 * RAID slots; disk pages and RAID members refer to each other by index instead of by pointer, so a
 * byte copy of the whole record stays consistent. Records holding Qt strings stand outside the
 * packed section, because they must be copied as objects. Assertions at the end stop the build
 * when a size or a checked offset moves.
 */
#pragma once
// The packed records exchanged with the controller and between threads. Their
// layouts are fixed byte for byte; never bind a reference or pointer to a
// member of a packed record (copy the value out instead).

#include <cstddef>
#include <cstdint>

#include <QDateTime>
#include <QString>

// Multi-byte fields are used just as they lie in the record, without swapping, so a big-endian
// build would read every one of them reversed.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the records are little-endian in memory");

// Disk states, page roles, RAID presence, status and level.
enum DISK_STATE : uint8_t { DISK_NONE = 0, DISK_SINGLE = 1, DISK_RAID_PAGES = 2, DISK_NO_FREE_SPACE = 4 };
enum PAGE_ROLE : uint8_t { PAGE_NONE = 0, PAGE_MEMBER = 2, PAGE_SPARE = 3, PAGE_STANDALONE = 4 };
// 0x81 is RAID_PRESENT with the top bit added, so comparing with RAID_PRESENT alone misses it.
enum RAID_PRESENCE : uint8_t { RAID_EMPTY = 0, RAID_PRESENT = 1, RAID_PRESENT_AS_SINGLES = 0x81 };
// Zero means broken here, so a zero-filled slot looks like a broken RAID 0. Check nPresence before
// trusting the status or level.
enum RAID_STATUS : uint8_t {
    RAID_BROKEN = 0, RAID_DEGRADED = 1, RAID_REBUILDING = 2, RAID_NORMAL = 3,
    RAID_EXPANSION = 4, RAID_BACKUP = 5, RAID_UNNAMED_STATE = 6
};
// The value equals the RAID number just for 0, 1, 3 and 5; RAID 10 is stored as 6.
enum RAID_LEVEL : uint8_t {
    LEVEL_RAID0 = 0, LEVEL_RAID1 = 1, LEVEL_LARGE = 2, LEVEL_RAID3 = 3,
    LEVEL_CLONE = 4, LEVEL_RAID5 = 5, LEVEL_RAID10 = 6, LEVEL_DELETE_ALL = 7
};
enum EVENT_CLASS : uint8_t { EVENT_INFO = 0, EVENT_WARNING = 1, EVENT_ERROR = 2 };

constexpr int kMaxControllers = 4;
// Changing this or kRaidSlotCount resizes the controller record and trips the assertions below.
// The member arrays and the lists use a literal 5 and do not follow.
constexpr int kPortCount = 5;
constexpr int kRaidSlotCount = 5;
constexpr int kSmartEntries = 30;
// Lies outside the index range 0 to 4, so it cannot be mistaken for a RAID slot; CKVRaidAPI starts
// its current RAID with it.
constexpr uint8_t kNone = 0x7F;

#pragma pack(push, 1)

// Not the entry layout of the ATA SMART data sector, which has no threshold between worst and raw;
// entries have to be filled field by field.
struct SMART_ATTRIBUTE {
    uint8_t nId;
    uint16_t nFlags;
    uint8_t nCurrent;
    uint8_t nWorst;
    uint8_t nThreshold;
    uint8_t raw[6];
};

// Role, RAID slot and member index of one RAID information page of a disk.
struct DISK_PAGE_REF {
    uint8_t nRole;
    uint8_t nRaidSlot;
    uint8_t nMemberIndex;
};

// The RAID a page records (a spare serves the RAID of this name and id).
struct DISK_PAGE_RAID {
    char szRaidName[41];
    char szRaidId[21];
};

struct DISK_PAGE_AREA {
    uint32_t nStart;
    uint32_t nSize;
};

struct DISK_PORT {
    // The three text fields are one byte longer than the 40, 20 and 8 characters ATA provides,
    // leaving room for a terminating zero.
    char szModel[41];
    char szSerial[21];
    char szFirmware[9];
    uint8_t nPortFlag;
    uint8_t nPortLabel;
    uint32_t nCapacity;
    uint16_t nPortWord;
    uint8_t nState;
    uint8_t nPortByte;
    // Index i means the same page in page, pageRaid, pageArea and nPageFlag.
    DISK_PAGE_REF page[2];
    DISK_PAGE_RAID pageRaid[2];
    DISK_PAGE_AREA pageArea[2];
    uint8_t nPageFlag[2];
    uint16_t nErrorBits;
};

struct RAID_MEMBER {
    uint8_t nByte0;   // 1 when the member page is valid
    uint8_t nByte1;
    uint8_t nPage;
    uint8_t nPort;
    uint32_t nStart;
    uint32_t nSize;
};

struct RAID_PORT {
    char szName[41];
    char szId[21];
    uint8_t nRaidFlag;
    uint8_t nRaidLabel;
    uint32_t nCapacity;
    uint16_t nRaidWord;
    uint8_t nPresence;
    uint8_t nStatus;
    uint8_t nLevel;
    // Eight bytes leave no room for a terminator when all are used, so handle it by length, not as
    // a C string.
    uint8_t password[8];
    uint8_t nRebuildByteA;
    uint8_t nRebuildState;
    uint32_t nRebuildAmount;
    uint8_t nRebuildPriority;
    uint16_t nStandbyTimer;
    // Must not exceed 5, the size of member, when it bounds a loop.
    uint8_t nMemberCount;
    RAID_MEMBER member[5];
    uint8_t nEncrypted;
    uint8_t nRaidByteB;
};

struct CONTROLLER_PORT_INFO {
    uint16_t nControllerNumber;
    uint8_t nReserved;   // always FFh
    uint8_t overridePassword[8];
    char szDevicePath[128];
    uint32_t nSerial;
    DISK_PORT disk[kPortCount];
    RAID_PORT raid[kRaidSlotCount];
    uint8_t nBlankNameFlag;
};

struct CONTROLLER_SYSTEM_INFO {
    uint16_t nFirmwareVersion;
    uint8_t nFlashNumber;
    uint8_t nInfoByte;
    uint32_t nCapability;
    uint32_t nStatusCode;
    char szProductName[32];
    char szManufacturer[32];
    uint16_t nVersionSuffix;
};

struct KVC61X_CONTROLLER_INFO {
    CONTROLLER_PORT_INFO portInfo;
    CONTROLLER_SYSTEM_INFO systemInfo;
    SMART_ATTRIBUTE smart[kPortCount][kSmartEntries];
};

struct HW_MONITOR_INFO {
    uint8_t nPresent;
    uint8_t nAlarmBits;
    uint8_t nTemperature;
    uint8_t nVoltageRangeBits;
    uint8_t nVoltagePresentBits;
    uint32_t nMv1V2;
    uint32_t nMv3V3;
    uint32_t nMv5V;
    uint32_t nMv12V;
    uint32_t nFanRpm;
};

struct CONTROLLER_EVENT {
    uint32_t nCode;
    uint8_t nController;
    uint8_t nRaidByte;   // RAID slot or page bits, by code
    uint8_t nPort;
};

// Entry i of each member array describes the same member. The odd number of bytes before
// memberSize puts it at 40 + 1 + 5 + 5 = 51, so its values are unaligned.
struct RAID_VOLUME {
    uint8_t nLevel;
    uint8_t nMarkerFlag;
    uint32_t nTotalCapacity;
    uint16_t nMarkerWord;
    uint8_t preWrite[32];
    uint8_t nMemberCount;
    uint8_t memberKind[5];
    uint8_t memberPort[5];
    uint32_t memberSize[5];
    uint8_t memberPage[5];
    uint32_t memberStart[5];
    uint8_t password[8];
};

struct SPARE_DISK_INFO {
    uint8_t nKind;
    uint8_t nPage;
    uint8_t nPort;
    uint32_t nStart;
    uint32_t nSize;
};

struct RAID_DELETE_DISKS {
    char szModel[5][41];
    char szSerial[5][21];
    uint8_t port[5];
    uint8_t page[5];
    uint8_t confirmed[5];
};

// Row r of each array here belongs to one RAID, and raid[r] holds in turn up to five disks.
struct RAID_DELETEINFO {
    uint8_t count;
    char szRaidName[5][41];
    char szRaidId[5][21];
    RAID_DELETE_DISKS raid[5];
    uint8_t memberCount[5];
    uint8_t diskCount[5];
};

// Disks that have room for a new RAID member.
struct FREE_DISK_LIST {
    uint8_t port[5];
    uint8_t kind[5];
    uint32_t size[5];
};

struct DISK_LIST {
    DISK_PORT disk[5];
    uint8_t port[5];
};

struct RAID_LIST {
    RAID_PORT raid[5];
    uint8_t slot[5];
};

// One disk bar of a disk map: sizes in, widths out.
struct DISK_LAYOUT {
    int32_t nCapacity;
    int32_t nLead;
    int32_t nGap;
    int32_t nSecond;
    int32_t nTail;
    int32_t nLeadWidth;
    int32_t nGapWidth;
    int32_t nSecondWidth;
    int32_t nTailWidth;
};

#pragma pack(pop)

// One controller's event batch. Not packed: the count lies on its natural
// 4-byte boundary.
struct KVC61X_EVENTINFO {
    CONTROLLER_PORT_INFO portInfo;
    CONTROLLER_EVENT events[10];
    // Ten events of 7 bytes end at 2064 + 70 = 2134; two padding bytes bring the count to 2136.
    // Packing this record would move it.
    int32_t count;
};

// One reported event.
struct EVENT_LOG_INFO {
    QDateTime dateTime;
    uint8_t nClass = 0;
    int32_t nCode = 0;
    uint8_t nPort = 0;
    QString issuedModule;
    QString raidText;
    QString diskText;
    QString controllerText;
    uint8_t nController = 0;
};

// The mail settings.
struct MAIL_INFO {
    QString server;
    // Wider than the quint16 that MailClientFactory takes, as is popPort, so values above 65535
    // cannot pass through unchanged.
    int32_t port = 0;
    QString sender;
    QString recipients;
    int32_t eventChoice[14] = {};
    QString userName;
    QString password;
    uint8_t popBeforeSmtp = 0;
    QString popServer;
    int32_t popPort = 0;
};

// The backup-button settings of one controller.
struct BACKUP_INFO {
    uint8_t nController = 0;
    uint32_t nReserved = 0;
    QString programPath;
    QString programArgs;
};

// A size check catches an added, removed or resized field, but not two equal-sized fields swapped;
// the offset checks cover that for the fields they name.
static_assert(sizeof(SMART_ATTRIBUTE) == 12);
static_assert(sizeof(DISK_PORT) == 231);
static_assert(sizeof(RAID_MEMBER) == 12);
static_assert(sizeof(RAID_PORT) == 153);
static_assert(sizeof(CONTROLLER_PORT_INFO) == 2064);
static_assert(sizeof(CONTROLLER_SYSTEM_INFO) == 78);
static_assert(sizeof(KVC61X_CONTROLLER_INFO) == 3942);
static_assert(sizeof(KVC61X_CONTROLLER_INFO) * 4 == 15768);
static_assert(sizeof(HW_MONITOR_INFO) == 25);
static_assert(sizeof(CONTROLLER_EVENT) == 7);
static_assert(sizeof(KVC61X_EVENTINFO) == 2140);
static_assert(sizeof(RAID_VOLUME) == 104);
static_assert(sizeof(SPARE_DISK_INFO) == 11);
static_assert(sizeof(RAID_DELETE_DISKS) == 325);
static_assert(sizeof(RAID_DELETEINFO) == 1946);
static_assert(sizeof(FREE_DISK_LIST) == 30);
static_assert(sizeof(DISK_LIST) == 1160);
static_assert(sizeof(RAID_LIST) == 770);
static_assert(sizeof(DISK_LAYOUT) == 36);

// Field offsets other code and the controller rely on.
static_assert(offsetof(DISK_PORT, nCapacity) == 73);
static_assert(offsetof(DISK_PORT, nState) == 79);
static_assert(offsetof(DISK_PORT, page) == 81);
static_assert(offsetof(DISK_PORT, pageRaid) == 87);
// 87 + 2 × 62 bytes of name and id = 211.
static_assert(offsetof(DISK_PORT, pageArea) == 211);
static_assert(offsetof(DISK_PORT, nPageFlag) == 227);
static_assert(offsetof(DISK_PORT, nErrorBits) == 229);
static_assert(offsetof(RAID_PORT, nRaidFlag) == 62);
static_assert(offsetof(RAID_PORT, nCapacity) == 64);
static_assert(offsetof(RAID_PORT, nPresence) == 70);
static_assert(offsetof(RAID_PORT, password) == 73);
static_assert(offsetof(RAID_PORT, nRebuildPriority) == 87);
static_assert(offsetof(RAID_PORT, nStandbyTimer) == 88);
static_assert(offsetof(RAID_PORT, nMemberCount) == 90);
static_assert(offsetof(RAID_PORT, member) == 91);
static_assert(offsetof(RAID_PORT, nEncrypted) == 151);
static_assert(offsetof(CONTROLLER_PORT_INFO, overridePassword) == 3);
static_assert(offsetof(CONTROLLER_PORT_INFO, szDevicePath) == 11);
static_assert(offsetof(CONTROLLER_PORT_INFO, nSerial) == 139);
static_assert(offsetof(CONTROLLER_PORT_INFO, disk) == 143);
// 143 + 5 × 231 bytes of disk ports = 1298.
static_assert(offsetof(CONTROLLER_PORT_INFO, raid) == 1298);
static_assert(offsetof(CONTROLLER_PORT_INFO, nBlankNameFlag) == 2063);
static_assert(offsetof(CONTROLLER_SYSTEM_INFO, nFlashNumber) == 2);
static_assert(offsetof(CONTROLLER_SYSTEM_INFO, nCapability) == 4);
static_assert(offsetof(CONTROLLER_SYSTEM_INFO, szProductName) == 12);
static_assert(offsetof(CONTROLLER_SYSTEM_INFO, szManufacturer) == 44);
static_assert(offsetof(CONTROLLER_SYSTEM_INFO, nVersionSuffix) == 76);
static_assert(offsetof(KVC61X_CONTROLLER_INFO, systemInfo) == 2064);
static_assert(offsetof(KVC61X_CONTROLLER_INFO, smart) == 2142);
static_assert(offsetof(HW_MONITOR_INFO, nMv1V2) == 5);
static_assert(offsetof(HW_MONITOR_INFO, nFanRpm) == 21);
static_assert(offsetof(KVC61X_EVENTINFO, events) == 2064);
static_assert(offsetof(KVC61X_EVENTINFO, count) == 2136);
static_assert(offsetof(RAID_VOLUME, nTotalCapacity) == 2);
static_assert(offsetof(RAID_VOLUME, preWrite) == 8);
static_assert(offsetof(RAID_VOLUME, nMemberCount) == 40);
static_assert(offsetof(RAID_VOLUME, memberPort) == 46);
static_assert(offsetof(RAID_VOLUME, memberSize) == 51);
static_assert(offsetof(RAID_VOLUME, memberPage) == 71);
static_assert(offsetof(RAID_VOLUME, memberStart) == 76);
static_assert(offsetof(RAID_VOLUME, password) == 96);
static_assert(offsetof(RAID_DELETEINFO, raid) == 311);
// 311 + 5 × 325 = 1936.
static_assert(offsetof(RAID_DELETEINFO, memberCount) == 1936);
