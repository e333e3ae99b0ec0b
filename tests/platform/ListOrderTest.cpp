#include <gtest/gtest.h>

#include <string_view>

#include "platform/kernel/ListOrder.h"

namespace {

using typoran::platform::CompareInListOrder;

struct OrderCase {
    std::u16string_view first;
    std::u16string_view second;
    int order;  // the sign of CompareInListOrder(first, second)
};

int Sign(int value) { return (value > 0) - (value < 0); }

// Names where the list's order and code page 949's byte order (with ASCII
// letters folded) part, marked *, beside ones where they agree.
const OrderCase kCases[] = {
    {u"NanumGothic", u"nanumgothic", 0},
    {u"Noto Sans", u"Noto Sans CJK KR", -1},  // a text before the longer ones it begins
    {u"_x", u"Ax", -1},                       // a capital sorts as its lower case
    {u"9", u"a", -1},
    {u"@굴림", u"Arial", -1},
    {u"Æon", u"æon", 0},  // * Latin-1 letters without regard to case
    {u"α", u"Β", -1},     // * Greek
    {u"ａ", u"Ｂ", -1},   // * full-width Latin
    {u"Ⅰ", u"ⅱ", -1},     // * Roman numerals
    {u"Æ", u"ㄱ", -1},    // * a Latin-1 letter before the Hangul letters
    {u"가", u"똠", -1},   // * a syllable beyond KS X 1001 in its Unicode place
    {u"韓", u"가", -1},   // * Hanja before Hangul
    {u"가", u"１", -1},   // * full-width digits after Hangul
    {u"나눔고딕", u"나눔고딕코딩", -1},
};

TEST(ListOrder, ComparesTheUnitsOfUnicodeWithoutRegardToCase) {
    for (const OrderCase& c : kCases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - kCases));
        EXPECT_EQ(Sign(CompareInListOrder(c.first, c.second)), c.order);
        EXPECT_EQ(Sign(CompareInListOrder(c.second, c.first)), -c.order);
    }
}

}  // namespace
