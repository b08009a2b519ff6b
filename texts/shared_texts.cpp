/*
 * Holds the English source texts shared across the program as constant tables, and turns an entry
 * into the user's language only when it is shown. Each table marks its entries with
 * QT_TRANSLATE_NOOP, which lets lupdate collect them but leaves plain literals in the array;
 * SharedText then looks one up through the application's translators. SMART names are reached
 * through SmartName, which searches a table of numbers running parallel to the names and returns
 * the untranslated text. IsPasswordChar tests a single character against the password alphabet
 * kept here.
 */
#include "texts/shared_texts.h"

#include <cstring>

#include <QCoreApplication>

// The CommonText values are positions in this table, so inserting or moving an entry means
// renumbering them: TEXT_TARGET is 25 because "Target" is the 26th entry. An entry too many fails
// to compile, but one too few leaves a null pointer at the end without an error.
const char* const g_szCommonText[kCommonTextCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Disk"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Controller"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Port"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Unreleased"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Information"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Configuration"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Version"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Copyright (C) 2010-2026"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "RAID and Disk Information"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Event Log Viewer"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Basic RAID Configuration"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "SMART Information"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Email Notification and Event Settings"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Advanced RAID Configuration"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Firmware Information"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "System Information"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "No Controller"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Configure RAID"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Support Password"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "New Volume"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "No RAID!"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Spare"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "One button Backup Settings"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Bad"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Source"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Target"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "All rights reserved."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "RAID Settings"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Key Management"),
};

// The ampersand marks the mnemonic letter in Qt and is part of the text a translation is looked up
// by.
const char* const g_szButtonText[kButtonTextCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "&Apply"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "&Cancel"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "OK"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "OK button"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Apply the specified RAID configuration..."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Cancel the specified RAID configuration..."),
};

// Adjacent literals join into one source text, and the line breaks inside it belong to the lookup
// key.
const char* const g_szConfigMessage[kConfigMessageCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The previous RAID Configuration has not finished yet.\nPlease do it again when "
                                    "the previous RAID Configuration has finished."),
    QT_TRANSLATE_NOOP("CKVRaidAPI",
                      "The deleted RAID(s) have the password.\nYou could NOT uncheck it and should enter the password."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Please enter the following characters for the password."),
    QT_TRANSLATE_NOOP("CKVRaidAPI",
                      "Please enter the password of the deleted RAID(s) before doing the RAID configuration."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The password is wrong. Please enter the correct password for the deleted RAID(s)."),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "The password is too long. Please enter at most 8 characters for the password."),
};

// The index is a position, not the level's number: 5 gives "RAID 5", but 6 gives "RAID 10" and 2
// gives "LARGE". The last entry names an action rather than a level.
const char* const g_szRaidLevel[kRaidLevelCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "RAID 0"), QT_TRANSLATE_NOOP("CKVRaidAPI", "RAID 1"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "LARGE"),  QT_TRANSLATE_NOOP("CKVRaidAPI", "RAID 3"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "CLONE"),  QT_TRANSLATE_NOOP("CKVRaidAPI", "RAID 5"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "RAID 10"), QT_TRANSLATE_NOOP("CKVRaidAPI", "DELETE ALL RAID"),
};

// The two empty entries at the end keep indexes 6 and 7 inside the table; they are unmarked, so
// lupdate collects nothing for them.
const char* const g_szRaidStatus[kRaidStatusCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Broken"),    QT_TRANSLATE_NOOP("CKVRaidAPI", "Degraded"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Rebuilding"), QT_TRANSLATE_NOOP("CKVRaidAPI", "Normal"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Expansion"), QT_TRANSLATE_NOOP("CKVRaidAPI", "Backup"),
    "", "",
};

const char* const g_szRaidListHeader[kRaidListHeaderCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "No."),      QT_TRANSLATE_NOOP("CKVRaidAPI", "Raid Name"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Raid Level"), QT_TRANSLATE_NOOP("CKVRaidAPI", "Capacity"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Disk No."),
};

const char* const g_szEventClass[kEventClassCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Info"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Warning"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Error"),
};

// Entry i here belongs to entry i of g_szSmartName, so both tables must change together: 194
// stands at index 9, where the name is "Temperature".
const uint8_t g_nSmartId[kSmartNameCount] = {1, 3, 4, 5, 7, 9, 10, 12, 190, 194, 195, 197, 198, 199, 200, 202};

const char* const g_szSmartName[kSmartNameCount] = {
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Raw Read Error Rate"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Spin up Time"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Start/Stop Count"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Reallocated sectors Count"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Seek Error Rate"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Power-On Hours"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Spin Retry Count"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Device Power Cycle Count"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Airflow Temperature"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Temperature"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Hardware ECC recovered"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Current Pending Sector Count"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Uncorrectable Sector Count"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "UltraDMA CRC Error Count"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Write Error Rate (Multi Zone Error Rate)"),
    QT_TRANSLATE_NOOP("CKVRaidAPI", "Data Address Mark Errors"),
};

// Digits, letters and 32 punctuation marks; the blank is not among them. The backslash and the
// double quote are escaped and count as one character each.
const char g_szPasswordChars[] =
    "0123456789"
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    "abcdefghijklmnopqrstuvwxyz"
    "`-=[]\\;',./~!@#$%^&*()_+{}|:\"<>?";
// Catches a character lost or added by an edit, though not one replaced by another.
static_assert(sizeof(g_szPasswordChars) == 95, "94 characters and the terminator");

QString SharedText(const char* source)
{
    // The text must match the marked literal exactly; when no installed translator knows it, the
    // source text itself comes back. The lookup runs on each call, so a change of translator shows
    // at the next call.
    return QCoreApplication::translate("CKVRaidAPI", source);
}

const char* SmartName(uint8_t attributeId)
{
    // A linear search, so the numbers need not be sorted. 200 is found at index 14 and gives
    // "Write Error Rate (Multi Zone Error Rate)", still in English for the caller to translate.
    for (int i = 0; i < kSmartNameCount; ++i)
        if (g_nSmartId[i] == attributeId)
            return g_szSmartName[i];
    // Numbers such as 2 that are not in the table end here, so callers must test for null before
    // using the name.
    return nullptr;
}

bool IsPasswordChar(QChar c)
{
    const ushort u = c.unicode();
    // Both bounds are needed before strchr. It would find the terminator for 0 and so accept a
    // null character, and the cast to char would cut U+0141 down to 0x41, which is "A".
    return u > 0 && u < 128 && std::strchr(g_szPasswordChars, static_cast<char>(u)) != nullptr;
}
