// The rule window as a screen reader reads it, in the process that made it (accessible objects
// do not cross processes under Wine): the real TForm1, each control asked for its accessible
// object as Narrator, NVDA and JAWS ask for it.

#include "app/Unit1.h"
#include "platform/system/com_apartment.h"
#include "platform/ui/application.h"
#include "platform/ui/text_window.h"

#include <gtest/gtest.h>
#include <initguid.h>
#include <oleacc.h>
#include <servprov.h>

#include <map>
#include <set>
#include <string>

namespace {

struct Read {
    std::wstring name;
    long role = 0;
    long state = 0;
};

Read ReadAccessible(HWND window, long child = CHILDID_SELF) {
    Read read;
    IAccessible* object = nullptr;
    const HRESULT got =
        AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    EXPECT_TRUE(SUCCEEDED(got) && object) << "no accessible object, " << std::hex << got;
    if (!object)
        return read;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = child;
    BSTR name = nullptr;
    if (SUCCEEDED(object->get_accName(self, &name)) && name)
        read.name.assign(name, SysStringLen(name));
    SysFreeString(name);
    VARIANT role{};
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
        read.role = role.lVal;
    VARIANT state{};
    if (SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4)
        read.state = state.lVal;
    object->Release();
    return read;
}

std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

class RuleWindowAccessibility : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        application = new kf::TApplication;
        application->Initialize();
        application->SetTitle(u"Kestrafold");
        application->CreateForm(Form1);
    }
    static void TearDownTestSuite() {
        delete application; // and the form with it
        application = nullptr;
        Form1 = nullptr;
    }
    static kf::TApplication* application;
};
kf::TApplication* RuleWindowAccessibility::application = nullptr;

TEST_F(RuleWindowAccessibility, EachControlIsNamedForItsRowAndRole) {
    struct Case {
        kf::TControl& control;
        const wchar_t* name;
        long role;
    };
    const Case cases[] = {
        {Form1->txtProgram1, L"Rule 1, program or title", ROLE_SYSTEM_TEXT},
        {Form1->txtTop3, L"Rule 3, X", ROLE_SYSTEM_TEXT},
        {Form1->txtLeft3, L"Rule 3, Y", ROLE_SYSTEM_TEXT},
        {Form1->txtBottom3, L"Rule 3, width", ROLE_SYSTEM_TEXT},
        {Form1->txtRight8, L"Rule 8, height", ROLE_SYSTEM_TEXT},
        {Form1->chkMax3, L"Rule 3, maximize", ROLE_SYSTEM_CHECKBUTTON},
        {Form1->btnClear3, L"Clear rule 3", ROLE_SYSTEM_PUSHBUTTON},
        {Form1->btnCopy3, L"Copy the selected window into rule 3", ROLE_SYSTEM_PUSHBUTTON},
        {Form1->ListBox1, L"Informative: Window list", ROLE_SYSTEM_LIST},
        {Form1->ListBox2, L"Informative: Monitor list", ROLE_SYSTEM_LIST},
        {Form1->WL_Refresh, L"Refresh the window list", ROLE_SYSTEM_PUSHBUTTON},
        {Form1->btnKestrafold, L"Kestrafold", ROLE_SYSTEM_PUSHBUTTON},
        {Form1->chkMinimize, L"Minimize when actioned", ROLE_SYSTEM_CHECKBUTTON},
        {Form1->Memo1, L"Tips", ROLE_SYSTEM_TEXT},
        {Form1->Label2, L"Top", ROLE_SYSTEM_STATICTEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(std::wstring(c.control.Name().begin(), c.control.Name().end())));
        const Read read = ReadAccessible(c.control.Handle());
        EXPECT_EQ(read.name, c.name);
        EXPECT_EQ(read.role, c.role);
    }
}

TEST_F(RuleWindowAccessibility, EveryControlHasTheRoleOfItsKind) {
    // All 81, labels too: a screen reader says "edit", "check box", "button", "list" after the
    // name, as on Windows, not "client" as a generic object would.
    const std::map<std::u16string, long> roles = {
        {u"TEdit", ROLE_SYSTEM_TEXT},
        {u"TMemo", ROLE_SYSTEM_TEXT},
        {u"TCheckBox", ROLE_SYSTEM_CHECKBUTTON},
        {u"TButton", ROLE_SYSTEM_PUSHBUTTON},
        {u"TListBox", ROLE_SYSTEM_LIST},
        {u"TLabel", ROLE_SYSTEM_STATICTEXT},
    };
    ASSERT_EQ(Form1->ComponentCount(), 81);
    for (int index = 0; index < Form1->ComponentCount(); ++index) {
        const kf::TControl& control = Form1->Components(index);
        SCOPED_TRACE(std::string(control.Name().begin(), control.Name().end()));
        EXPECT_EQ(ReadAccessible(control.Handle()).role, roles.at(control.ClassName()));
    }
}

TEST_F(RuleWindowAccessibility, NoTwoControlsThatTakeTheFocusShareAName) {
    // Every control in the tab order, read through the accessibility layer: a name heard for two
    // of them cannot tell which one has the focus. (A label and the list under it share theirs,
    // as a caption and its control do.)
    std::set<std::wstring> names;
    int focusable = 0;
    for (int index = 0; index < Form1->ComponentCount(); ++index) {
        const kf::TControl& control = Form1->Components(index);
        if (control.TabOrder() < 0)
            continue;
        ++focusable;
        const Read read = ReadAccessible(control.Handle());
        SCOPED_TRACE(std::string(control.Name().begin(), control.Name().end()));
        EXPECT_FALSE(read.name.empty());
        EXPECT_TRUE(names.insert(read.name).second) << Narrow(read.name) << " twice";
    }
    EXPECT_EQ(focusable, 71);
}

TEST_F(RuleWindowAccessibility, TheStandardObjectStillReadsTheControl) {
    // Only the name and the role are the program's own: a box's value is what the standard
    // object reads from the box as it is now.
    Form1->txtTop3.SetText(u"1234");
    IAccessible* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(
        AccessibleObjectFromWindow(Form1->txtTop3.Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                   __uuidof(IAccessible), reinterpret_cast<void**>(&object))));
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR value = nullptr;
    EXPECT_EQ(object->get_accValue(self, &value), S_OK);
    EXPECT_EQ(std::wstring(value ? value : L""), L"1234");
    SysFreeString(value);
    // The window behind the object is the box itself.
    HWND behind = nullptr;
    EXPECT_EQ(WindowFromAccessibleObject(object, &behind), S_OK);
    EXPECT_EQ(behind, Form1->txtTop3.Handle());
    object->Release();
}

TEST_F(RuleWindowAccessibility, TheObjectIsOneObjectThroughEachOfItsInterfaces) {
    // COM's identity rule: whichever interface a reader reaches the object by (the children's
    // enumeration, the window behind it, its services), asking that for IUnknown gives the
    // same object, and asking it for IAccessible gives the control's own name, not the
    // standard object's behind it.
    const HWND box = Form1->txtLeft5.Handle();
    IAccessible* object = nullptr;
    ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(box, static_cast<DWORD>(OBJID_CLIENT),
                                                     __uuidof(IAccessible),
                                                     reinterpret_cast<void**>(&object))));
    IUnknown* identity = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    struct Asked {
        const char* name;
        IID iid;
    };
    const Asked asked[] = {
        {"IDispatch", IID_IDispatch},
        {"IEnumVARIANT", IID_IEnumVARIANT},
        {"IOleWindow", IID_IOleWindow},
        {"IServiceProvider", IID_IServiceProvider},
    };
    for (const Asked& a : asked) {
        SCOPED_TRACE(a.name);
        IUnknown* through = nullptr;
        if (FAILED(object->QueryInterface(a.iid, reinterpret_cast<void**>(&through))))
            continue; // an interface the object does not have is no fault
        IUnknown* back = nullptr;
        EXPECT_EQ(through->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
        EXPECT_EQ(back, identity);
        if (back)
            back->Release();
        IAccessible* again = nullptr;
        ASSERT_EQ(through->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&again)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        BSTR name = nullptr;
        EXPECT_EQ(again->get_accName(self, &name), S_OK);
        EXPECT_EQ(std::wstring(name ? name : L""), L"Rule 5, Y");
        SysFreeString(name);
        again->Release();
        through->Release();
    }

    // UI Automation (Narrator) asks the object's services whether it is oleacc's own standard
    // object; one that says so is not taken as the control's own and its name is not used.
    IServiceProvider* services = nullptr;
    if (SUCCEEDED(
            object->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&services)))) {
        IUnknown* proxy = nullptr;
        EXPECT_TRUE(FAILED(services->QueryService(IIS_IsOleaccProxy, IID_IUnknown,
                                                  reinterpret_cast<void**>(&proxy))));
        if (proxy)
            proxy->Release();
        IAccessible* served = nullptr;
        if (SUCCEEDED(services->QueryService(__uuidof(IAccessible), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&served)))) {
            IUnknown* back = nullptr;
            served->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back));
            EXPECT_EQ(back, identity);
            if (back)
                back->Release();
            served->Release();
        }
        services->Release();
    }

    // A reader calling by name (IDispatch::Invoke, as scripts do) hears the same name, where the
    // system describes the interface at all.
    ITypeInfo* described = nullptr;
    if (SUCCEEDED(object->GetTypeInfo(0, 0, &described)) && described) {
        described->Release();
        VARIANT child{};
        child.vt = VT_I4;
        child.lVal = CHILDID_SELF;
        DISPPARAMS parameters{&child, nullptr, 1, 0};
        VARIANT result{};
        EXPECT_EQ(object->Invoke(DISPID_ACC_NAME, IID_NULL, 0, DISPATCH_PROPERTYGET, &parameters,
                                 &result, nullptr, nullptr),
                  S_OK);
        EXPECT_EQ(result.vt, VT_BSTR);
        EXPECT_EQ(std::wstring(result.vt == VT_BSTR && result.bstrVal ? result.bstrVal : L""),
                  L"Rule 5, Y");
        VariantClear(&result);
    }
    identity->Release();
    object->Release();
}

DWORD WINAPI ShowTheTextWindow(void*) {
    kf::ShowTextWindow(u"Kestrafold access test: text window", u"Visible main windows",
                       u"first line\r\nsecond line");
    return 0;
}

TEST(TextWindowAccessibility, TheBoxIsNamedOnAThreadOfItsOwn) {
    // /list's window runs on a thread that nothing else has prepared for COM (the program's
    // main thread in that mode); its box is still read by its own name, here from another
    // thread as a reader in another process would be.
    const HANDLE shown = CreateThread(nullptr, 0, &ShowTheTextWindow, nullptr, 0, nullptr);
    ASSERT_TRUE(shown);
    HWND window = nullptr;
    for (int tries = 0; tries < 200 && !window; ++tries) {
        window = FindWindowW(L"KestrafoldText", L"Kestrafold access test: text window");
        if (!window)
            Sleep(25);
    }
    ASSERT_TRUE(window) << "the text window did not open";
    const HWND box = GetDlgItem(window, 1);
    ASSERT_TRUE(box);
    const Read read = ReadAccessible(box);
    EXPECT_EQ(read.name, L"Visible main windows");
    EXPECT_EQ(read.role, ROLE_SYSTEM_TEXT);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(shown, 10000), WAIT_OBJECT_0);
    CloseHandle(shown);
}

} // namespace

int main(int argc, char** argv) {
    const kf::ComApartment com;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
