#include "app/GlyphGenDlg.h"

#include <cstdio>
#include <cstdlib>

#include "app/AboutDlg.h"
#include "app/BasicFontWriter.h"
#include "app/DialogMessages.h"
#include "app/FaceList.h"
#include "app/FontOptionMaps.h"
#include "app/GenerationJob.h"
#include "platform/kernel/Kernel.h"
#include "platform/kernel/NarrowText.h"
#include "resources/MainDialogCaptions.h"
#include "resources/resource.h"

namespace {

// The seven option controls, in the order they are enabled and disabled.
constexpr int kOptionControls[] = {IDC_FONT, IDC_SIZE, IDC_WEIGHT, IDC_UNDERLINE, IDC_ITALIC, IDC_HANGUL, IDC_ASCII};

void EndProcess(CGlyphGenDlg&) {
    std::fflush(nullptr);
    std::_Exit(0);
}

}  // namespace

void (*CGlyphGenDlg::s_EndProgram)(CGlyphGenDlg& dialog) = EndProcess;

BEGIN_MESSAGE_MAP(CGlyphGenDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDOK, &CGlyphGenDlg::OnMake)
    ON_CBN_SELCHANGE(IDC_SIZE, &CGlyphGenDlg::OnSelchangeSize)
    ON_CBN_SELCHANGE(IDC_WEIGHT, &CGlyphGenDlg::OnSelchangeWeight)
    ON_CBN_SELCHANGE(IDC_UNDERLINE, &CGlyphGenDlg::OnSelchangeUnderline)
    ON_CBN_SELCHANGE(IDC_ITALIC, &CGlyphGenDlg::OnSelchangeItalic)
    ON_BN_CLICKED(IDC_HANGUL, &CGlyphGenDlg::OnCheckHangul)
    ON_BN_CLICKED(IDC_ASCII, &CGlyphGenDlg::OnCheckAscii)
    ON_CBN_SELCHANGE(IDC_FONT, &CGlyphGenDlg::OnSelchangeFont)
    ON_BN_CLICKED(IDC_NEW_FONT, &CGlyphGenDlg::OnRadioNewFont)
    ON_BN_CLICKED(IDC_BASIC_FONT, &CGlyphGenDlg::OnRadioBasicFont)
    ON_BN_CLICKED(IDCANCEL, &CGlyphGenDlg::OnCancel)
END_MESSAGE_MAP()

CGlyphGenDlg::CGlyphGenDlg(CWnd* parent)
    : CDialog(IDD_MAIN, parent), m_LogFont{}, m_hIcon(AfxGetApp() ? AfxGetApp()->LoadIcon(IDR_MAINFRAME) : nullptr) {}

CGlyphGenDlg::~CGlyphGenDlg() = default;

void CGlyphGenDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_ITALIC, m_ComboItalic);
    DDX_Control(exchange, IDC_UNDERLINE, m_ComboUnderline);
    DDX_Control(exchange, IDC_ASCII, m_CheckAscii);
    DDX_Control(exchange, IDC_HANGUL, m_CheckHangul);
    DDX_Control(exchange, IDC_FONT, m_ComboFont);
    DDX_Control(exchange, IDC_WEIGHT, m_ComboWeight);
    DDX_Control(exchange, IDC_SIZE, m_ComboSize);
    DDX_Control(exchange, IDC_PROGRESS, m_Progress);
    DDX_CBString(exchange, IDC_FONT, m_Options.FaceName);
    DDX_Check(exchange, IDC_HANGUL, m_Options.HangulCheck);
    DDX_Check(exchange, IDC_ASCII, m_Options.AsciiCheck);
}

BOOL CGlyphGenDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    for (const auto& caption : typoran::kMainDialogCaptions)
        SetDlgItemText(caption.control, LoadResourceString(UINT(caption.string)).c_str());

    if (CMenu* systemMenu = GetSystemMenu(FALSE)) {
        const std::string about = LoadResourceString(IDS_ABOUTBOX);
        if (!about.empty()) {
            systemMenu->AppendMenu(MF_SEPARATOR);
            systemMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about.c_str());
        }
    }

    m_Options.BasicMode = 0;
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    GetDlgItem(IDC_NEW_FONT)->SendMessage(BM_SETCHECK, 1);

    typoran::FillFaceList(*this, m_ComboFont);

    m_Preview.Create(this, IDC_PREVIEW_WND);
    CRect frame;
    GetDlgItem(IDC_PREVIEW_FRAME)->GetWindowRect(&frame);
    ScreenToClient(&frame);
    m_Preview.MoveWindow(&frame, TRUE);

    m_ComboFont.SetCurSel(m_Options.FaceIndex);
    m_ComboSize.SetCurSel(m_Options.SizeIndex);
    m_ComboWeight.SetCurSel(m_Options.WeightIndex);
    m_ComboUnderline.SetCurSel(m_Options.UnderlineIndex);
    m_ComboItalic.SetCurSel(m_Options.ItalicIndex);

    m_Options.FaceIndex = m_ComboFont.GetCurSel();
    m_ComboFont.GetLBText(m_Options.FaceIndex, m_Options.FaceName);

    RefreshPreviewFont(HANGUL_CHARSET);
    UpdateData(FALSE);
    return TRUE;
}

void CGlyphGenDlg::RefreshPreviewFont(BYTE charSet) {
    // Any name, the empty one too: the platform's substitute draws a name
    // that matches no face.
    CFont font;
    const BOOL made =
        font.CreateFont(typoran::PreviewHeight(m_Options.SizeIndex), 0, 0, 0, typoran::WeightOf(m_Options.WeightIndex),
                        BYTE(typoran::ItalicOf(m_Options.ItalicIndex)),
                        BYTE(typoran::UnderlineOf(m_Options.UnderlineIndex)), 0, charSet, 0, 0, PROOF_QUALITY, 0,
                        m_Options.FaceName.c_str());
    // A font that could not be made leaves the record as it was.
    if (made) font.GetLogFont(&m_LogFont);
    m_Preview.SetSampleFont(m_LogFont);
}

void CGlyphGenDlg::TakeListSelection(CComboBox& list, std::int32_t& field) {
    UpdateData(TRUE);
    field = list.GetCurSel();
}

void CGlyphGenDlg::OnSelchangeFont() {
    TakeListSelection(m_ComboFont, m_Options.FaceIndex);
    m_ComboFont.GetLBText(m_Options.FaceIndex, m_Options.FaceName);
    RefreshPreviewFont(HANGUL_CHARSET);
    UpdateData(FALSE);
}

void CGlyphGenDlg::OnSelchangeSize() {
    TakeListSelection(m_ComboSize, m_Options.SizeIndex);
    RefreshPreviewFont(HANGUL_CHARSET);
}

void CGlyphGenDlg::OnSelchangeWeight() {
    TakeListSelection(m_ComboWeight, m_Options.WeightIndex);
    RefreshPreviewFont(HANGUL_CHARSET);
}

void CGlyphGenDlg::OnSelchangeUnderline() {
    TakeListSelection(m_ComboUnderline, m_Options.UnderlineIndex);
    RefreshPreviewFont(HANGUL_CHARSET);
}

void CGlyphGenDlg::OnSelchangeItalic() {
    TakeListSelection(m_ComboItalic, m_Options.ItalicIndex);
    RefreshPreviewFont(HANGUL_CHARSET);
}

void CGlyphGenDlg::OnCheckHangul() { m_Options.HangulRange = m_CheckHangul.GetCheck() == BST_CHECKED ? 1 : 0; }

void CGlyphGenDlg::OnCheckAscii() { m_Options.AsciiRange = m_CheckAscii.GetCheck() == BST_CHECKED ? 1 : 0; }

void CGlyphGenDlg::EnableOptionControls(BOOL enable) {
    for (int id : kOptionControls) GetDlgItem(id)->EnableWindow(enable);
}

// The one handler that asks with DEFAULT_CHARSET, the others ask with
// HANGUL_CHARSET: coming back from basic mode the preview requests the face
// without the Korean preference, as this dialog always has. It touches the
// preview only: the job renders every entry with HANGUL_CHARSET
// (CreateGlyphFont), so the file does not depend on it.
void CGlyphGenDlg::OnRadioNewFont() {
    m_Options.BasicMode = 0;
    EnableOptionControls(TRUE);
    m_Options.FaceIndex = m_ComboFont.GetCurSel();
    m_ComboFont.GetLBText(m_Options.FaceIndex, m_Options.FaceName);
    RefreshPreviewFont(DEFAULT_CHARSET);
}

// The basic font is the base image, which no installed face draws, so the
// preview shows a stand-in: 굴림, the desktop's Korean system face, at 13
// pixels, the smallest height the preview requests (PreviewHeight of the
// smallest size). It says "the built-in font", not what the file holds.
void CGlyphGenDlg::OnRadioBasicFont() {
    m_Options.BasicMode = 1;
    CFont font;
    if (font.CreateFont(13, 0, 0, 0, typoran::WeightOf(m_Options.WeightIndex), 0, 0, 0, HANGUL_CHARSET, 0, 0,
                        PROOF_QUALITY, 0, typoran::platform::Narrow("굴림").c_str()))
        font.GetLogFont(&m_LogFont);
    m_Preview.SetSampleFont(m_LogFont);
    EnableOptionControls(FALSE);
}

void CGlyphGenDlg::OnMake() {
    SetWindowPos(&wndTopMost, 0, 0, 0, 0, typoran::kTopmostFlags);
    if (m_Options.BasicMode) {
        typoran::MakeBasicFontWithProgress(m_Progress);
        return;
    }
    if (!m_Options.HangulRange && !m_Options.AsciiRange) {
        AfxMessageBox(typoran::NoRangeMessage().c_str());
        return;
    }
    if (m_ComboFont.GetCount() <= 0) {
        AfxMessageBox(typoran::NoFontInstalledMessage().c_str());
        return;
    }
    // A second request in the moment before the job has disabled the make
    // button starts no second job.
    if (m_Job->running.exchange(true)) return;
    auto order = typoran::OrderFor(GetSafeHwnd(), m_Options, m_Job);
    HANDLE job = CreateThread(nullptr, 0, typoran::GenerationJob, order.get(), 0, nullptr);
    if (job == nullptr) {
        m_Job->running = false;
        return;
    }
    order.release();  // the job's now
    CloseHandle(job);
}

void CGlyphGenDlg::OnSysCommand(UINT id, LPARAM position) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(id, position);
}

void CGlyphGenDlg::OnPaint() {
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC context(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(context.GetSafeHdc()), 0);
    CRect client;
    GetClientRect(&client);
    const int x = (client.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (client.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    context.DrawIcon(x, y, m_hIcon);
}

HCURSOR CGlyphGenDlg::OnQueryDragIcon() { return m_hIcon; }

void CGlyphGenDlg::OnCancel() {
    // The dialog goes at once, without a question. A job still running
    // sees it gone, stops at its next entry and leaves no file.
    //
    // Why the wait below cannot hang: the job tests `abandoned` before every
    // entry and before and after writing, so it ends within one entry; and
    // none of its calls on the dialog's windows can block on this thread
    // once they are destroyed: a call on a window that has gone returns at
    // once (platform/framework/WindowThread.h). Its last act clears
    // `running`.
    m_Job->abandoned = true;
    DestroyWindow();
    while (m_Job->running.load()) Sleep(1);
    s_EndProgram(*this);
}
