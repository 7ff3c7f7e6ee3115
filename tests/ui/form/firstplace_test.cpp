// The window's first place on screens with and without panels along their edges.
#include "ui/form/firstplace.h"

#include "tests/support/case_name.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

const QSize Window(309, 534);

// Screen, Free and TopLeft share one coordinate system for all screens, so a second screen begins
// at x 1280 and its expected place does too.
struct TPlaceCase {
    const char* Name;
    QRect Screen;
    QRect Free;
    QPoint TopLeft;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of TPlaceCase;
// otherwise a failing case is printed as raw bytes.
void PrintTo(const TPlaceCase& c, std::ostream* out)
{
    *out << c.Name;
}

class FirstPlaces : public testing::TestWithParam<TPlaceCase> {};

TEST_P(FirstPlaces, CentredOnTheScreenAndInsideItsFreeArea)
{
    const TPlaceCase& c = GetParam();
    const QRect place = FirstPlace(Window, c.Screen, c.Free);
    EXPECT_EQ(place.size(), Window);
    EXPECT_EQ(std::pair(place.x(), place.y()), std::pair(c.TopLeft.x(), c.TopLeft.y()));
}

// A 1280 x 1024 screen centres the window at 486, 245, the odd pixel across to the right.
const TPlaceCase PlaceCases[] = {
    {"NoPanels", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}, {486, 245}},
    {"SmallPanelsLeaveTheMiddle", {0, 0, 1280, 1024}, {0, 30, 1280, 964}, {486, 245}},
    {"TallPanelAtTheTop", {0, 0, 1280, 1024}, {0, 300, 1280, 724}, {486, 300}},
    {"TallPanelAtTheBottom", {0, 0, 1280, 1024}, {0, 0, 1280, 700}, {486, 166}},
    {"WidePanelOnTheLeft", {0, 0, 1280, 1024}, {600, 0, 680, 1024}, {600, 245}},
    {"WidePanelOnTheRight", {0, 0, 1280, 1024}, {0, 0, 700, 1024}, {391, 245}},
    {"FreeAreaLowerThanTheWindow", {0, 0, 1280, 600}, {0, 40, 1280, 520}, {486, 40}},
    {"SecondScreenWithAPanel", {1280, 0, 1024, 768}, {1280, 0, 1024, 600}, {1280 + 358, 66}},
};

// With a tall panel at the bottom the centred window would end at 245 + 534 = 779, past 700, so it
// moves up to 700 - 534 = 166. A free area lower than the window keeps the top edge: 40.
INSTANTIATE_TEST_SUITE_P(Screens, FirstPlaces, testing::ValuesIn(PlaceCases), CaseName<TPlaceCase>);

} // namespace
