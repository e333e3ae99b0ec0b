// The graphics wrappers over platform/gdi.

#include <unordered_map>
#include <utility>

#include "platform/framework/Afx.h"

namespace {

// The wrappers FromHandle gives: they do not own their objects, and live
// as long as the thread that asked for them.
template <class Wrapper, class Handle>
Wrapper* TemporaryWrapper(Handle handle) {
    struct Temporaries {
        std::unordered_map<HGDIOBJ, std::unique_ptr<Wrapper>> wrappers;
        ~Temporaries() {
            // Detached first, because a wrapper's destructor would otherwise delete an object it
            // does not own.
            for (auto& entry : wrappers) entry.second->Detach();
        }
    };
    if (handle == nullptr) return nullptr;
    // Each thread has its own map for each wrapper type, so no lock is needed.
    thread_local Temporaries temporaries;
    // A new handle gets an empty entry here, filled just below; asking again for the same handle
    // gives the same wrapper.
    auto& wrapper = temporaries.wrappers[handle];
    if (!wrapper) {
        wrapper = std::make_unique<Wrapper>();
        wrapper->Attach(handle);
    }
    return wrapper.get();
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

BOOL CGdiObject::Attach(HGDIOBJ object) {
    // An object already held is not replaced, as its handle would be lost undeleted. Refusing null
    // turns a failed creation into FALSE for the callers that pass its result straight in.
    if (object == nullptr || m_hObject != nullptr) return FALSE;
    m_hObject = object;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() { return std::exchange(m_hObject, nullptr); }

BOOL CGdiObject::DeleteObject() {
    if (m_hObject == nullptr) return FALSE;
    // The member is cleared before the call, so a later DeleteObject or the destructor finds
    // nothing to delete a second time.
    return ::DeleteObject(std::exchange(m_hObject, nullptr));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, LPCSTR faceName) {
    // Checked before creating: Attach would refuse the new font, and nothing would then own it.
    if (m_hObject != nullptr) return FALSE;
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreateFontIndirect(const LOGFONTA* logicalFont) {
    if (m_hObject != nullptr) return FALSE;
    return Attach(::CreateFontIndirectA(logicalFont));
}

CFont* CFont::FromHandle(HFONT font) { return TemporaryWrapper<CFont>(font); }

BOOL CBrush::CreateSolidBrush(COLORREF colour) {
    if (m_hObject != nullptr) return FALSE;
    return Attach(::CreateSolidBrush(colour));
}

CBrush* CBrush::FromHandle(HBRUSH brush) { return TemporaryWrapper<CBrush>(brush); }

BOOL CDC::Attach(HDC context) {
    if (context == nullptr || m_hDC != nullptr) return FALSE;
    m_hDC = context;
    return TRUE;
}

HDC CDC::Detach() { return std::exchange(m_hDC, nullptr); }

CFont* CDC::SelectObject(CFont* font) {
    HGDIOBJ previous = ::SelectObject(m_hDC, font != nullptr ? font->m_hObject : nullptr);
    // The previous font comes back in a wrapper that does not own it, good for selecting it again
    // later on this thread.
    return CFont::FromHandle(static_cast<HFONT>(previous));
}

CBrush* CDC::SelectObject(CBrush* brush) {
    HGDIOBJ previous = ::SelectObject(m_hDC, brush != nullptr ? brush->m_hObject : nullptr);
    return CBrush::FromHandle(static_cast<HBRUSH>(previous));
}

// The window handle and m_ps are both kept, since the destructor must end the same painting that
// began here.
CPaintDC::CPaintDC(CWnd* window) : window_(window != nullptr ? window->m_hWnd : nullptr) {
    m_hDC = ::BeginPaint(window_, &m_ps);
}

CPaintDC::~CPaintDC() {
    // Without a context from BeginPaint there is no painting to end.
    if (m_hDC != nullptr) ::EndPaint(window_, &m_ps);
    m_hDC = nullptr;
}
