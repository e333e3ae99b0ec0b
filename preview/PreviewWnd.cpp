#include "preview/PreviewWnd.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kernel/NarrowText.h"

namespace {

// One sample character at the top-left corner of its cell.
struct SampleCharacter {
    int x, y;
    const char* utf8;
};

constexpr int kRow1 = 5, kRow2 = 21, kRow3 = 42, kRow4 = 58;

// Row 1 holds 파 before 타.
constexpr std::array<const char*, 14> kHangulSampleRow = {"가", "나", "다", "라", "마", "바", "사",
                                                          "아", "자", "차", "카", "파", "타", "하"};
constexpr std::array<const char*, 14> kLatinSampleRow = {"A", "B", "C", "D", "E", "F", "G",
                                                         "H", "I", "J", "K", "L", "M", "N"};

// The slogan, the brand and the model, in Hangul (row 3) and in Latin
// letters (row 4); the blanks are not drawn.
constexpr SampleCharacter kHangulLine[] = {
    {19, kRow3, "새"},  {35, kRow3, "아"},  {51, kRow3, "침"},  {72, kRow3, "햇"},
    {88, kRow3, "살"},  {104, kRow3, "가"}, {120, kRow3, "득"}, {141, kRow3, "키"},
    {157, kRow3, "라"}, {173, kRow3, "Q"},  {184, kRow3, "7"},
};
constexpr SampleCharacter kLatinLine[] = {
    {19, kRow4, "M"},  {30, kRow4, "o"},  {34, kRow4, "r"},  {44, kRow4, "n"},  {49, kRow4, "i"},
    {54, kRow4, "n"},  {64, kRow4, "g"},  {74, kRow4, "L"},  {85, kRow4, "i"},  {90, kRow4, "g"},
    {94, kRow4, "h"},  {103, kRow4, "t"}, {116, kRow4, "K"}, {126, kRow4, "I"}, {138, kRow4, "R"},
    {153, kRow4, "A"}, {166, kRow4, "V"}, {178, kRow4, "Q"}, {189, kRow4, "7"},
};

constexpr int SampleColumn(int i) { return 2 + 16 * i; }

// Exactly the code page 949 bytes of one character.
void DrawCharacter(CDC* context, int x, int y, const char* utf8) {
    const std::string bytes = typoran::platform::Narrow(utf8);
    context->TextOut(x, y, bytes.data(), int(bytes.size()));
}

}  // namespace

BEGIN_MESSAGE_MAP(CPreviewWnd, CWnd)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CPreviewWnd::CPreviewWnd() : m_Brush(RGB(255, 255, 255)), m_LogFont{} {}

CPreviewWnd::~CPreviewWnd() = default;

BOOL CPreviewWnd::Create(CWnd* parent, UINT id) {
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, id);
}

void CPreviewWnd::SetSampleFont(const LOGFONT& logicalFont) {
    m_LogFont = logicalFont;
    if (m_Font.GetSafeHandle() != nullptr) m_Font.DeleteObject();
    m_Font.CreateFontIndirect(&m_LogFont);
    InvalidateRect(nullptr, TRUE);
}

BOOL CPreviewWnd::OnEraseBkgnd(CDC* context) {
    CRect client;
    GetClientRect(&client);
    context->FillRect(&client, &m_Brush);
    DrawSample(context);
    return TRUE;
}

void CPreviewWnd::DrawSample(CDC* context) {
    if (m_Font.GetSafeHandle() == nullptr) return;
    CFont* previous = context->SelectObject(&m_Font);
    // Where cells overlap the one drawn later covers the earlier: row 3 over
    // row 4, row 1 over row 2.
    for (const SampleCharacter& c : kLatinLine) DrawCharacter(context, c.x, c.y, c.utf8);
    for (const SampleCharacter& c : kHangulLine) DrawCharacter(context, c.x, c.y, c.utf8);
    for (int i = 0; i < 14; ++i) {
        DrawCharacter(context, SampleColumn(i), kRow2, kLatinSampleRow[std::size_t(i)]);
        DrawCharacter(context, SampleColumn(i), kRow1, kHangulSampleRow[std::size_t(i)]);
    }
    context->SelectObject(previous);
}
