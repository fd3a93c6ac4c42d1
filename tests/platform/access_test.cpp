// The rule window as a screen reader reads it, in the process that made it (accessible objects
// do not cross processes under Wine): the real TForm1, each control asked for its accessible
// object as Narrator, NVDA and JAWS ask for it.

#include "app/Unit1.h"
#include "platform/system/com_apartment.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>
#include <oleacc.h>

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

} // namespace

int main(int argc, char** argv) {
    const kf::ComApartment com;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
