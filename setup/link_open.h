#pragma once
// Opening what the installer's link labels point at. Only a web page (http,
// https) or a mail address (mailto) is ever opened: a label's text must not
// be able to start a program or open a local file, so any other scheme and
// a bare file path open nothing.

#include <functional>

#include <QString>
#include <QUrl>

// What actually opens an accepted link; the default hands it to the desktop.
using LinkOpenHook = std::function<bool(const QUrl&)>;

// Replaces the opener (an empty hook puts the default back); returns the
// previous one.
LinkOpenHook SetLinkOpenHook(LinkOpenHook hook);

// The link `target` stands for, or an invalid URL when it may not be opened.
QUrl OpenableLink(const QString& target);

// Opens `target` through the hook when it may be opened; false otherwise.
bool OpenLink(const QString& target);
