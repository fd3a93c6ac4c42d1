#include "app/Unit1.h"

#include "app/about/about_box.h"
#include "app/keep_in_place_item.h"
#include "app/settings_transfer.h"
#include "app/visible_frame_menu.h"
#include "desktop_memory/memory_setting.h"
#include "platform/system/frame_setting_store.h"
#include "platform/ui/application.h"

// Null until something assigns it; the constructor does not.
TForm1* Form1 = nullptr;

TForm1::TForm1(kf::TApplication& application) : TForm(application) {
    DesignLayout();

    OnCreate = [this](TObject& sender) { FormCreate(sender); };
    OnDestroy = [this](TObject& sender) { FormDestroy(sender); };
    OnClick = [this](TObject& sender) { FormClick(sender); };
    OnSystemCommand = [this](TObject&, UINT command) {
        if (kf::HandleSettingsFileCommand(*this, command))
            return;
        if (!HandleVisibleFrameCommand(*this, command) &&
            !kf::HandleAboutCommand(Handle(), command))
            kf::HandleKeepInPlaceCommand(Handle(), command, [this] { SaveSettings(); });
    };
    OnSystemMenuPopup = [this](TObject&) {
        RefreshVisibleFrameItem(*this);
        kf::RefreshKeepInPlaceItem(Handle());
    };
    OnContextMenu = [this](TObject&, kf::TControl& control, std::optional<POINT> screen) {
        if (&control == &ListBox1)
            ListBox1ContextPopup(screen);
    };
    btnKestrafold.OnClick = [this](TObject& sender) { btnKestrafoldClick(sender); };
    btnCopy1.OnClick = [this](TObject& sender) { btnCopy1Click(sender); };
    btnCopy2.OnClick = [this](TObject& sender) { btnCopy2Click(sender); };
    btnCopy3.OnClick = [this](TObject& sender) { btnCopy3Click(sender); };
    btnCopy4.OnClick = [this](TObject& sender) { btnCopy4Click(sender); };
    btnCopy5.OnClick = [this](TObject& sender) { btnCopy5Click(sender); };
    btnCopy6.OnClick = [this](TObject& sender) { btnCopy6Click(sender); };
    btnCopy7.OnClick = [this](TObject& sender) { btnCopy7Click(sender); };
    btnCopy8.OnClick = [this](TObject& sender) { btnCopy8Click(sender); };
    btnClear1.OnClick = [this](TObject& sender) { btnClear1Click(sender); };
    btnClear2.OnClick = [this](TObject& sender) { btnClear2Click(sender); };
    btnClear3.OnClick = [this](TObject& sender) { btnClear3Click(sender); };
    btnClear4.OnClick = [this](TObject& sender) { btnClear4Click(sender); };
    btnClear5.OnClick = [this](TObject& sender) { btnClear5Click(sender); };
    btnClear6.OnClick = [this](TObject& sender) { btnClear6Click(sender); };
    btnClear7.OnClick = [this](TObject& sender) { btnClear7Click(sender); };
    btnClear8.OnClick = [this](TObject& sender) { btnClear8Click(sender); };
    WL_Refresh.OnClick = [this](TObject& sender) { WL_RefreshClick(sender); };
    ML_Refresh.OnClick = [this](TObject& sender) { ML_RefreshClick(sender); };

    Realize(kf::FormDesign{u"TForm1", u"Kestrafold", 1196, 380, u"Tahoma", -11});
}

void TForm1::FormCreate(TObject&) {
    numbersAreVisibleFrame = kf::SettleNumbersAreVisibleFrame();
    // Decided now, while a new store holds no rows yet: the memory of every window's place.
    kf::SettleNewStoreSetting(kf::kKeepEveryPlaceValue);
    AddVisibleFrameMenuItem(*this);
    kf::AddKeepInPlaceItem(Handle());
    kf::AddSettingsFileMenuItems(Handle());
    kf::AddAboutItem(Handle());
    LoadSettings();
    WL_RefreshClick(*this);
    ML_RefreshClick(*this);
}

// SaveSettings throws the first failure once it has tried every stored control, so an exception
// can leave this handler.
void TForm1::FormDestroy(TObject&) {
    SaveSettings();
}

void TForm1::FormClick(TObject&) {}
