#pragma once
// Objects that live as long as the process: the program and images folders
// and the product identity. The controller API object g_api is declared with
// its class in controller/kvraid_api.h.

#include <QPixmap>
#include <QString>

// The folder the program runs from, which holds its skin ("Images") and
// "setup.ini"; empty until start-up sets it. The files the manager writes go
// into the API's application folder, which is this folder only when the user
// can write it.
extern QString g_programDir;
// The program's folder followed by "/Images/"; empty until start-up sets it.
extern QString g_imagesDir;

// Product identity from "setup.ini"; empty until the main window reads it.
extern QString AppName;
extern QString CompanyName;
extern QString Version;

// The path of a skin file in the images folder.
QString SkinImagePath(const QString& fileName);
// A skin picture from the images folder; a missing file gives an empty one.
QPixmap LoadSkinPixmap(const char* fileName);

// Registers the compiled-in skin images and translations. They are also
// registered before main; calling this again has no further effect.
void RegisterShellResources();
