/*
 * Sets up the process for a demo program and undoes the drive layer and translator on destruction;
 * the QCoreApplication must exist before it is constructed.
 */
#include "tests/support/demo_manager.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <QCoreApplication>
#include <QTimer>

#include "app/drive_choice.h"
#include "app/translations.h"
#include "controller/kvraid_api.h"
#include "controller/protocol_constants.h"
#include "shell/process_objects.h"

DemoManager::DemoManager(const char* program, const QString& lang, int quitAfterMs)
{
    std::string error;
    layer_ = app::ChooseDriveLayer(std::getenv("KVRAID_DRIVES"), error);
    if (!layer_) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return;
    }
    // The layer is installed before ScanControllers runs, so that the scan finds its drives
    // through it.
    platform::setDriveLayer(layer_.get());
    g_programDir = QStringLiteral(KV_BUILD_DIR);
    g_imagesDir = QStringLiteral(KV_BUILD_DIR "/Images/");
    g_api.SetAppFolder(QStringLiteral(KV_BUILD_DIR));
    g_api.SetCommandSignature(kvc::kCommandSignature);
    g_api.SetHasController(g_api.ScanControllers() > 0);
    g_api.SetStartVisible(true);
    (void)translator_.load(TranslationFileFor(lang));
    QCoreApplication::installTranslator(&translator_);
    if (quitAfterMs > 0)
        QTimer::singleShot(quitAfterMs, QCoreApplication::instance(), &QCoreApplication::quit);
}

DemoManager::~DemoManager()
{
    // Without a layer the constructor returned early, so there is nothing to undo. Otherwise both
    // pointers are withdrawn here, before the members they point to are destroyed.
    if (!layer_)
        return;
    QCoreApplication::removeTranslator(&translator_);
    platform::setDriveLayer(nullptr);
}
