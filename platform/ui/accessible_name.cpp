#include "platform/ui/accessible_name.h"

#include "platform/wide.h"

#include <commctrl.h>
#include <oleacc.h>
#include <oleidl.h>
#include <servprov.h>

#include <atomic>
#include <new>

namespace kf {
namespace {

// IAccessible's identity is written as __uuidof(IAccessible) throughout: oleacc's import
// library gives IID_IAccessible as data of the DLL, which a static link turns into the address
// of an import stub, and every request with it then fails with E_NOINTERFACE.

// The subclass's identity among any others on the control.
constexpr UINT_PTR kSubclassId = 0x4B46'4E41; // "KFNA"

// The standard object with another name and role for the control itself (not for its
// children: a list box's lines keep their own texts). Every other call goes to the standard object.
// The object answers for every interface it gives out itself, so that it stays one object to
// COM and to readers: an interface of the standard object handed out as its own would lead a
// reader asking that for IAccessible back to the standard object and its name, would let COM
// marshal the standard object in its place (IMarshal), and would say through its services that
// it is oleacc's own standard object (IIS_IsOleaccProxy), which UI Automation then does not take
// as the control's own object, so that Narrator would not hear the name.
class NamedAccessible final : public IAccessible,
                              public IEnumVARIANT,
                              public IOleWindow,
                              public IServiceProvider {
public:
    NamedAccessible(HWND control, IAccessible* standard, IEnumVARIANT* children, BSTR name,
                    long role)
        : control_(control), standard_(standard), children_(children), name_(name), role_(role) {}
    NamedAccessible(const NamedAccessible&) = delete;
    NamedAccessible& operator=(const NamedAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == __uuidof(IAccessible))
            *object = static_cast<IAccessible*>(this);
        else if (iid == IID_IEnumVARIANT && children_)
            *object = static_cast<IEnumVARIANT*>(this);
        else if (iid == IID_IOleWindow)
            *object = static_cast<IOleWindow*>(this);
        else if (iid == IID_IServiceProvider)
            *object = static_cast<IServiceProvider*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

    // IDispatch: the standard object's description of IAccessible, called on this object, so
    // that a reader calling by name hears the same name as one calling the interface.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override {
        if (iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        ITypeInfo* info = nullptr;
        const HRESULT got = standard_->GetTypeInfo(0, locale, &info);
        if (FAILED(got) || !info)
            return FAILED(got) ? got : E_NOTIMPL;
        const HRESULT invoked = info->Invoke(static_cast<IAccessible*>(this), id, flags, parameters,
                                             result, exception, argumentError);
        info->Release();
        return invoked;
    }

    // IEnumVARIANT: the standard object's children.
    HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) override {
        return children_->Next(count, items, fetched);
    }
    HRESULT STDMETHODCALLTYPE Skip(ULONG count) override { return children_->Skip(count); }
    HRESULT STDMETHODCALLTYPE Reset() override { return children_->Reset(); }
    HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** copy) override { return children_->Clone(copy); }

    // IOleWindow: the control (WindowFromAccessibleObject).
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (!window)
            return E_POINTER;
        *window = control_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IServiceProvider: IAccessible2 readers (NVDA, JAWS) ask for their interfaces as a service
    // of IAccessible; this object has only IAccessible of those. No other service is offered.
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID service, REFIID iid, void** object) override {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (service == __uuidof(IAccessible))
            return QueryInterface(iid, object);
        return E_NOINTERFACE;
    }

    // IAccessible: the name is ours, the rest the standard object's.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        if (!name)
            return E_POINTER;
        if (!IsSelf(child) || !name_ || !IsWindow(control_))
            return standard_->get_accName(child, name);
        *name = SysAllocString(name_);
        return *name ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override {
        return standard_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        if (!role)
            return E_POINTER;
        if (!IsSelf(child) || role_ == 0)
            return standard_->get_accRole(child, role);
        VariantInit(role);
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
        return standard_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
        return standard_->get_accHelp(child, help);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return standard_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
        return standard_->get_accKeyboardShortcut(child, shortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override {
        return standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override {
        return standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        return standard_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return standard_->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override {
        return standard_->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return standard_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return standard_->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return standard_->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    static bool IsSelf(const VARIANT& child) {
        return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
    }

    ~NamedAccessible() {
        if (children_)
            children_->Release();
        standard_->Release();
        SysFreeString(name_);
    }

    HWND control_;
    IAccessible* standard_;
    IEnumVARIANT* children_; // null: the standard object has no enumeration
    BSTR name_;              // null: the standard object's
    long role_;              // 0: the standard object's
    std::atomic<ULONG> references_{1};
};

// A fresh object for each request, as LresultFromObject wants; 0 when one cannot be made, and
// the system then answers with its standard object as for any control.
LRESULT AnswerForClient(HWND control, WPARAM flags, const AccessibleIdentity& identity) {
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    BSTR copy = nullptr;
    if (!identity.name.empty()) {
        copy = SysAllocStringLen(AsWide(identity.name), static_cast<UINT>(identity.name.size()));
        if (!copy) {
            standard->Release();
            return 0;
        }
    }
    IEnumVARIANT* children = nullptr;
    if (FAILED(standard->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&children))))
        children = nullptr;
    auto* named =
        new (std::nothrow) NamedAccessible(control, standard, children, copy, identity.role);
    if (!named) {
        if (children)
            children->Release();
        SysFreeString(copy);
        standard->Release();
        return 0;
    }
    const LRESULT answer =
        LresultFromObject(__uuidof(IAccessible), flags, static_cast<IAccessible*>(named));
    named->Release(); // LresultFromObject holds its own reference
    return answer > 0 ? answer : 0;
}

LRESULT CALLBACK NamedControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                  UINT_PTR, DWORD_PTR data) {
    if (message == WM_GETOBJECT && static_cast<DWORD>(lParam) == static_cast<DWORD>(OBJID_CLIENT)) {
        if (const LRESULT answer = AnswerForClient(
                control, wParam, *reinterpret_cast<const AccessibleIdentity*>(data)))
            return answer;
    } else if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(control, &NamedControlProc, kSubclassId);
    }
    return DefSubclassProc(control, message, wParam, lParam);
}

} // namespace

bool GiveAccessibleIdentity(HWND control, const AccessibleIdentity& identity) {
    return SetWindowSubclass(control, &NamedControlProc, kSubclassId,
                             reinterpret_cast<DWORD_PTR>(&identity)) != FALSE;
}

void TakeAccessibleIdentityBack(HWND control) {
    RemoveWindowSubclass(control, &NamedControlProc, kSubclassId);
}

} // namespace kf
