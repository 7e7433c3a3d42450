/*
 * Checks the placing rule of TAnchorKeeper by table, then the keeper on real widgets. Both parts
 * start from the same rectangle and parent size, so their expected numbers can be compared. The
 * widget tests cover a shown parent that is resized and a hidden one realigned for a stated size.
 */
#include "platform/TAnchorKeeper.h"

#include <QCoreApplication>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A control at 10, 20, 30 x 40 in a parent of 200 x 100: 160 from the right
// edge, 40 from the bottom, centre at 25 / 200 and 40 / 100.
const QRect Origin(10, 20, 30, 40);
const QSize OriginParent(200, 100);

struct TPlaceCase {
    const char* name;
    TAnchors anchors;
    QSize parent;
    QRect expected;
};

class AnchorPlaceTest : public ::testing::TestWithParam<TPlaceCase> {};

TEST_P(AnchorPlaceTest, KeepsAnchoredEdgesAndCentresTheRest) {
    const TPlaceCase& row = GetParam();
    EXPECT_EQ(TAnchorKeeper::Place(Origin, OriginParent, row.anchors, row.parent), row.expected);
}

// From 200 x 100 to 300 x 150 the parent gains 100 and 50: a right and bottom anchor moves the
// control to 110, 70, and opposite anchors stretch it to 130 x 90. At 50 x 50 the parent loses 150
// and 50, more than the control's 30 and 40, so both sizes stop at 0.
INSTANTIATE_TEST_SUITE_P(
    Table, AnchorPlaceTest,
    ::testing::Values(
        TPlaceCase{"LeftTop", akLeft | akTop, {300, 150}, QRect(10, 20, 30, 40)},
        TPlaceCase{"RightBottom", akRight | akBottom, {300, 150}, QRect(110, 70, 30, 40)},
        TPlaceCase{"LeftRightStretches", akLeft | akRight | akTop, {300, 150}, QRect(10, 20, 130, 40)},
        TPlaceCase{"TopBottomStretches", akLeft | akTop | akBottom, {300, 150}, QRect(10, 20, 30, 90)},
        TPlaceCase{"AllFour", akLeft | akTop | akRight | akBottom, {300, 150}, QRect(10, 20, 130, 90)},
        // Centre 37.5 less half the width 15 is 22.5: halves go to the even neighbour.
        TPlaceCase{"BottomOnlyCentresHorizontally", akBottom, {300, 150}, QRect(22, 70, 30, 40)},
        TPlaceCase{"NoneCentresBoth", TAnchors(), {300, 150}, QRect(22, 40, 30, 40)},
        TPlaceCase{
            "StretchNeverNegative", akLeft | akTop | akRight | akBottom, {50, 50}, QRect(10, 20, 0, 0)},
        TPlaceCase{"SameParentSameBounds", akBottom, {200, 100}, Origin}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnchorKeeper, FollowsTheParentsResizesFromTheOriginalRule) {
    QWidget parent;
    parent.resize(OriginParent);
    auto* stretched = new QWidget(&parent);
    auto* centered = new QWidget(&parent);
    stretched->setGeometry(Origin);
    centered->setGeometry(Origin);
    // Asked twice, Of must return the one keeper of this parent.
    TAnchorKeeper* keeper = TAnchorKeeper::Of(&parent);
    EXPECT_EQ(TAnchorKeeper::Of(&parent), keeper);
    // No size is stated here, so the parent must already have its starting size.
    keeper->Anchor(stretched, akLeft | akTop | akRight | akBottom);
    keeper->Anchor(centered, akBottom);
    parent.show();

    // Through an odd size and back: the centered control does not drift.
    for (const QSize size : {QSize(301, 151), QSize(300, 150)}) {
        // At width 301 the centred control rounds to 23. Going on from there would give 23 again
        // at width 300; reckoned from the origin it is 22.
        parent.resize(size);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(stretched->geometry(), QRect(10, 20, 130, 90));
    EXPECT_EQ(centered->geometry(), QRect(22, 70, 30, 40));

    // The next resize must pass over the deleted control and still place the other.
    delete centered;
    parent.resize(OriginParent);
    QCoreApplication::processEvents();
    EXPECT_EQ(stretched->geometry(), Origin);
}

TEST(AnchorKeeper, RealignsAHiddenParentForTheStatedSize) {
    QWidget parent;
    auto* control = new QWidget(&parent);
    control->setGeometry(Origin);
    TAnchorKeeper* keeper = TAnchorKeeper::Of(&parent);
    // The size is stated because this parent was never given one.
    keeper->Anchor(control, akRight | akBottom, OriginParent);
    keeper->Realign(QSize(300, 150));
    EXPECT_EQ(control->geometry(), QRect(110, 70, 30, 40));

    // Anchoring again replaces the rule with the control's new place.
    control->move(0, 0);
    // The new origin is 0, 0 in 300 x 150; with left and top anchors, 400 x 400 leaves it
    // unchanged.
    keeper->Anchor(control, akLeft | akTop, QSize(300, 150));
    keeper->Realign(QSize(400, 400));
    EXPECT_EQ(control->geometry(), QRect(0, 0, 30, 40));
}

} // namespace
