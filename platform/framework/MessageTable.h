#pragma once
// Message tables: a static array per class of entries (a message, or a
// command or control notification with its control id, and the member
// that handles it), searched from the class up through its bases. The
// framework delivers every window message and every notification from a
// control through these tables only; what no entry takes gets the
// framework's default handling.
//
//     class CMyDlg : public CDialog {
//         ...
//         afx_msg void OnMake();
//         DECLARE_MESSAGE_MAP()
//     };
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_WM_SYSCOMMAND()
//         ON_BN_CLICKED(IDOK, &CMyDlg::OnMake)
//         ON_CBN_SELCHANGE(IDC_SIZE, &CMyDlg::OnSelchangeSize)
//     END_MESSAGE_MAP()

#include <type_traits>

#include "platform/framework/WinUser.h"

class CCmdTarget;
class CDC;

namespace typoran::platform {

// Calls the handler of an entry on `target` with the message's parameters
// and gives the message's result.
using MessageThunk = LRESULT (*)(CCmdTarget& target, WPARAM wParam, LPARAM lParam);

struct MessageTableEntry {
    UINT message;         // WM_COMMAND for commands and control notifications
    UINT code;            // WM_COMMAND only: the notification (BN_CLICKED, CBN_SELCHANGE; 0 for a command)
    UINT id;              // WM_COMMAND only: the control or command id
    MessageThunk invoke;  // null ends the table
};

struct MessageTable {
    const MessageTable* (*base)();  // null for the root class
    const MessageTableEntry* entries;
};

// The entry of `table` or of its bases that takes the message; null when
// none does.
const MessageTableEntry* FindMessageEntry(const MessageTable* table, UINT message, UINT code, UINT id);

namespace detail {

template <class F>
struct MemberOf;
template <class R, class C, class... A>
struct MemberOf<R (C::*)(A...)> {
    using Class = C;
};

template <class Owner, auto Handler>
constexpr void CheckHandler() {
    static_assert(std::is_base_of_v<typename MemberOf<decltype(Handler)>::Class, Owner>,
                  "a message table entry names a member of another class");
}

// void handler() for a command or a notification, WM_PAINT and the like.
template <class Owner, auto Handler>
LRESULT VoidThunk(CCmdTarget& target, WPARAM, LPARAM) {
    CheckHandler<Owner, Handler>();
    (static_cast<Owner&>(target).*Handler)();
    return 0;
}

// void OnSysCommand(UINT id, LPARAM position)
template <class Owner, auto Handler>
LRESULT SysCommandThunk(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
    CheckHandler<Owner, Handler>();
    (static_cast<Owner&>(target).*Handler)(UINT(wParam), lParam);
    return 0;
}

// BOOL OnEraseBkgnd(CDC* context): the context of the message, wrapped for
// the call only.
LRESULT CallWithContext(CCmdTarget& target, WPARAM wParam, BOOL (*call)(CCmdTarget&, CDC*));
template <class Owner, auto Handler>
LRESULT EraseThunk(CCmdTarget& target, WPARAM wParam, LPARAM) {
    CheckHandler<Owner, Handler>();
    return CallWithContext(target, wParam, [](CCmdTarget& t, CDC* context) -> BOOL {
        return (static_cast<Owner&>(t).*Handler)(context);
    });
}

// HCURSOR OnQueryDragIcon()
template <class Owner, auto Handler>
LRESULT QueryDragIconThunk(CCmdTarget& target, WPARAM, LPARAM) {
    CheckHandler<Owner, Handler>();
    return reinterpret_cast<LRESULT>((static_cast<Owner&>(target).*Handler)());
}

// LRESULT handler(WPARAM, LPARAM) for any message.
template <class Owner, auto Handler>
LRESULT ParametersThunk(CCmdTarget& target, WPARAM wParam, LPARAM lParam) {
    CheckHandler<Owner, Handler>();
    return (static_cast<Owner&>(target).*Handler)(wParam, lParam);
}

}  // namespace detail
}  // namespace typoran::platform

#define afx_msg

// clang-format off
#define DECLARE_MESSAGE_MAP()                                                   \
protected:                                                                      \
    static const ::typoran::platform::MessageTable* GetThisMessageMap();        \
    const ::typoran::platform::MessageTable* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                        \
    const ::typoran::platform::MessageTable* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const ::typoran::platform::MessageTable* theClass::GetThisMessageMap() {                          \
        using ThisClass = theClass;                                                                   \
        using TheBaseClass = baseClass;                                                               \
        static_assert(std::is_base_of_v<TheBaseClass, ThisClass>);                                   \
        static const ::typoran::platform::MessageTableEntry entries[] = {

#define END_MESSAGE_MAP()                                                                             \
    {0, 0, 0, nullptr}};                                                                              \
    static const ::typoran::platform::MessageTable table{&TheBaseClass::GetThisMessageMap, entries};  \
    return &table;                                                                                    \
    }
// clang-format on

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, UINT(id), &::typoran::platform::detail::VoidThunk<ThisClass, memberFxn>},
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, UINT(code), UINT(id), &::typoran::platform::detail::VoidThunk<ThisClass, memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_MESSAGE(message, memberFxn) \
    {UINT(message), 0, 0, &::typoran::platform::detail::ParametersThunk<ThisClass, memberFxn>},
#define ON_WM_SYSCOMMAND() \
    {WM_SYSCOMMAND, 0, 0, &::typoran::platform::detail::SysCommandThunk<ThisClass, &ThisClass::OnSysCommand>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, &::typoran::platform::detail::VoidThunk<ThisClass, &ThisClass::OnPaint>},
#define ON_WM_ERASEBKGND() \
    {WM_ERASEBKGND, 0, 0, &::typoran::platform::detail::EraseThunk<ThisClass, &ThisClass::OnEraseBkgnd>},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, &::typoran::platform::detail::QueryDragIconThunk<ThisClass, &ThisClass::OnQueryDragIcon>},
