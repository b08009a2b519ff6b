#pragma once
// AdvInfoWindow: what the SMART window and the system information window
// share: their skin ("AdvInfoGUI.bmp" with its mask), the OK button
// centred near the bottom, and a close that only hides the window (it
// lives as long as the page that owns it and keeps its contents and place).

#include "shell/skin_popup.h"

class SkinButton;

class AdvInfoWindow : public SkinPopup {
    Q_OBJECT

public:
    enum Image { Background, Mask, ButtonNormal, ButtonClick, ButtonRollover, ImageCount };
    static const char* const kImageFiles[ImageCount];

    SkinButton* okButton() const { return m_ok; }
    const QPixmap& image(Image i) const { return skinImage(i); }
    // The background's size, or the shipped skin's when it is missing.
    int skinWidth() const;
    int skinHeight() const;

    // Shows the window and brings it to the front. The first time, before
    // the user has moved it, it is centred over its owner's window (or the
    // screen, when the owner is not shown), kept on the screen.
    void showOverOwner();

protected:
    // A top-level window of its own, owned by parent, not shown.
    explicit AdvInfoWindow(QWidget* parent);

private:
    SkinButton* m_ok = nullptr;
};
