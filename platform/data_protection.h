#pragma once
// Data protection in the scope of the current user: bytes protected here can
// be opened again only with this user's key. AES-256-GCM under a random
// 32-byte key kept in a key file that only this user may read; the protected
// form carries its random 12-byte nonce and its 16-byte tag, so damaged data
// or data protected under another key is refused rather than misread.

#include <optional>

#include <QByteArray>
#include <QString>

namespace platform {

// The key file: "<config home>/KVRaidMgr/user.key" unless a test set one.
QString UserKeyPath();
// Points the layer at another key file (tests; a second file plays another
// user); an empty path restores the default.
void SetUserKeyPath(const QString& path);

// The protected form of plain (nonce, cipher text, tag). Makes the key file,
// and its folder with mode 0700, when there is none yet. nullopt, with the
// reason, when no key can be had: the key file or its folder is a link, not
// this user's, open to other users or damaged.
std::optional<QByteArray> ProtectForUser(const QByteArray& plain, QString* reason = nullptr);

// The bytes that ProtectForUser protected under this user's key. nullopt,
// with the reason, when they cannot be opened: protected under another key,
// damaged, or no usable key file. Never makes a key.
std::optional<QByteArray> UnprotectForUser(const QByteArray& protectedBytes, QString* reason = nullptr);

// Overwrites bytes that held a secret with zeros, in a way the compiler
// cannot leave out.
void WipeBytes(QByteArray& bytes);

}  // namespace platform
