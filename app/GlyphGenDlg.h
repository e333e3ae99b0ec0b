#pragma once
// The main dialog: every control and all state of the user interface.

#include <memory>

#include "app/FontOptions.h"
#include "app/GenerationJob.h"
#include "platform/framework/Afx.h"
#include "preview/PreviewWnd.h"

class CGlyphGenDlg : public CDialog {
public:
    explicit CGlyphGenDlg(CWnd* parent = nullptr);
    ~CGlyphGenDlg() override;

    // What ends the program at the close step, once no job touches the
    // dialog any more: the process ends with exit code 0 at once, without
    // the framework's shutdown. Tests put a step of their own here.
    static void (*s_EndProgram)(CGlyphGenDlg& dialog);

    // A generation job in progress: set by the make step before the thread
    // starts, cleared by the job when it has finished with the dialog.
    bool JobRunning() const { return m_Job->running.load(); }

    CComboBox m_ComboItalic;
    CComboBox m_ComboUnderline;
    CButton m_CheckAscii;
    CButton m_CheckHangul;
    CComboBox m_ComboFont;
    CComboBox m_ComboWeight;
    CComboBox m_ComboSize;
    CProgressCtrl m_Progress;
    typoran::FontOptions m_Options;
    LOGFONT m_LogFont;
    CPreviewWnd m_Preview;
    HICON m_hIcon;

    // What the dialog shares with its job: `abandoned` is set when the
    // dialog has gone while a job runs (the job stops at its next entry and
    // touches none of its windows any more).
    std::shared_ptr<typoran::JobState> m_Job = std::make_shared<typoran::JobState>();

    void RefreshPreviewFont(BYTE charSet);

    afx_msg void OnSysCommand(UINT id, LPARAM position);
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMake();
    afx_msg void OnSelchangeSize();
    afx_msg void OnSelchangeWeight();
    afx_msg void OnSelchangeUnderline();
    afx_msg void OnSelchangeItalic();
    afx_msg void OnCheckHangul();
    afx_msg void OnCheckAscii();
    afx_msg void OnSelchangeFont();
    afx_msg void OnRadioNewFont();
    afx_msg void OnRadioBasicFont();

    BOOL OnInitDialog() override;
    void OnCancel() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;

    DECLARE_MESSAGE_MAP()

private:
    // The step the five list handlers share: the data exchange from the
    // controls, `field` from `list`'s selection, the preview.
    void TakeListSelection(CComboBox& list, std::int32_t& field);
    void EnableOptionControls(BOOL enable);
};
