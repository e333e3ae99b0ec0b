#pragma once
// The preview: a white child window over the dialog's preview frame that
// shows four rows of sample text in the font it is given.

#include "platform/framework/Afx.h"

class CPreviewWnd : public CWnd {
public:
    CPreviewWnd();
    ~CPreviewWnd() override;

    // A visible child of `parent` with the id `id`, of the framework's own
    // window class, an empty rectangle; the parent places it.
    BOOL Create(CWnd* parent, UINT id);
    // Makes `logicalFont` the preview's font and has the whole preview
    // repainted, erasing first. Draws nothing itself.
    void SetSampleFont(const LOGFONT& logicalFont);

    // What the preview shows, for the dialog's tests.
    const LOGFONT& CurrentLogicalFont() const { return m_LogFont; }
    HFONT CurrentFont() const { return HFONT(m_Font); }

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* context);
    void DrawSample(CDC* context);

    DECLARE_MESSAGE_MAP()

private:
    CBrush m_Brush;     // solid white
    LOGFONT m_LogFont;  // the record last given; all zero until then
    CFont m_Font;       // made from m_LogFont; empty until then, or when it could not be made
};
