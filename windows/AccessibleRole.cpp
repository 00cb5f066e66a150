// SPDX-License-Identifier: GPL-3.0-or-later
// The system's accessible object for a control, told in another role, with a default action.
#include "AccessibleRole.h"

#include <oleacc.h>

#include <atomic>
#include <utility>

namespace {

// Answers a window's request for the accessible object of its client area by wrapping the system's
// standard object in a COM object with a role of its own and, when they were given, its own
// default action and description. The handler creates the standard object, hands it to the
// wrapper, turns the wrapper into the LRESULT the message returns, and then drops its own
// reference. From there the reference count decides how long the wrapper lives, and its hold on
// the standard object ends with it. The substituted answers apply to the control itself,
// recognised here by a VT_I4 child id of CHILDID_SELF; other child ids are forwarded.
bool IsSelf(const VARIANT& child) {
    return child.vt == VT_I4 && child.lVal == CHILDID_SELF;
}

// Everything but the role and the default action is the system's object's answer.
class RoledAccessible final : public IAccessible {
public:
    // Takes over the caller's reference to the standard object: there is no AddRef here, and the
    // destructor releases it. The caller must not release that pointer after handing it in.
    RoledAccessible(IAccessible* standard, long role, std::function<void()> press,
                    std::wstring description)
        : standard_(standard), role_(role), press_(std::move(press)),
          description_(std::move(description)) {}
    // A copy would hold the same standard pointer without a reference of its own, and the two
    // destructors would release it twice.
    RoledAccessible(const RoledAccessible&) = delete;
    RoledAccessible& operator=(const RoledAccessible&) = delete;

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        // These three share one pointer, since IAccessible derives from IDispatch and that from
        // IUnknown. Another interface is refused rather than passed on to the standard object,
        // because a pointer from there would lead the caller past the role given here.
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *object = static_cast<IAccessible*>(this);
            // COM's rule is that a pointer handed out carries a reference, which the receiver
            // releases.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone once the object has deleted
        // itself.
        const ULONG left = --references_;
        if (left == 0) {
            delete this;
        }
        return left;
    }

    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override {
        return standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override {
        return standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* wrong) override {
        return standard_->Invoke(member, id, locale, flags, parameters, result, exception, wrong);
    }

    // IAccessible: the role and the default action are this control's own.
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        // The role belongs to the control as a whole, so a part of it keeps the role the system
        // gives it.
        if (!IsSelf(child)) {
            return standard_->get_accRole(child, role);
        }
        if (role == nullptr) {
            return E_POINTER;
        }
        role->vt = VT_I4;
        role->lVal = role_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
        // Without a press function the standard object names the action. The same test stands in
        // accDoDefaultAction, so the name a reader hears and the action carried out come from the
        // same source.
        if (!IsSelf(child) || !press_) {
            return standard_->get_accDefaultAction(child, action);
        }
        if (action == nullptr) {
            return E_POINTER;
        }
        *action = SysAllocString(L"Tryck");
        // SysAllocString gives null when memory runs out. Otherwise the string belongs to the
        // caller, who frees it.
        return *action != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        if (!IsSelf(child) || !press_) {
            return standard_->accDoDefaultAction(child);
        }
        // The function runs inside the client's call, which gets its S_OK after the function has
        // returned.
        press_();
        return S_OK;
    }

    // IAccessible: the rest as the system tells it.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
        return standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
        return standard_->get_accChildCount(count);
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
        return standard_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        return standard_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        return standard_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
        // An empty description counts as none given, so the standard object's answer is kept.
        if (!IsSelf(child) || description_.empty()) {
            return standard_->get_accDescription(child, description);
        }
        if (description == nullptr) {
            return E_POINTER;
        }
        *description = SysAllocString(description_.c_str());
        return *description != nullptr ? S_OK : E_OUTOFMEMORY;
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
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return standard_->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return standard_->put_accValue(child, value);
    }

private:
    // Private, so that the object cannot live on the stack or be deleted from outside: it ends
    // through Release, which is also when the standard object's reference is given back.
    ~RoledAccessible() { standard_->Release(); }

    IAccessible* standard_;
    long role_;
    std::function<void()> press_;
    std::wstring description_;
    // Starts at one, the creator's own reference, which AnswerAccessibleRole releases when it is
    // done. Atomic, so that counts from several threads do not lose one another.
    std::atomic<ULONG> references_{1};
};

} // namespace

LRESULT AnswerAccessibleRole(HWND window, WPARAM wParam, LPARAM lParam, long role,
                             std::function<void()> press, std::wstring description) {
    // Object ids are negative 32-bit numbers, and a 64-bit lParam may carry one with its upper
    // half zero or filled with the sign. Cutting it to a DWORD first makes both forms compare
    // equal to OBJID_CLIENT.
    if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) {
        return 0;
    }
    IAccessible* standard = nullptr;
    if (FAILED(CreateStdAccessibleObject(window, OBJID_CLIENT, __uuidof(IAccessible),
                                         reinterpret_cast<void**>(&standard)))) {
        return 0;
    }
    auto* accessible =
        new RoledAccessible(standard, role, std::move(press), std::move(description));
    // Takes references of its own for as long as the client needs the object, so the one held here
    // is still to be released.
    const LRESULT answer = LresultFromObject(__uuidof(IAccessible), wParam, accessible);
    // Gives up the creator's reference. If the line above failed, this is the last one, and the
    // wrapper and its hold on the standard object go here.
    accessible->Release();
    // A failure comes as a negative error code.
    return answer > 0 ? answer : 0;
}
