// Picture sizes of the print variants and the pages they fill.

#include "print/PrintLayout.h"

#include <QImage>

#include <TestSupport.h>
#include <gtest/gtest.h>

using namespace PrintLayout;

// Runs each picture through the size function of its variant. List, thumbnail and album sizes keep
// the picture's orientation, while whole pages and cards turn a landscape picture upright first.
// The expected size is the one after turning, in the layout's units.
TEST(PrintSizes, VariantsGiveTheirPictureSizes)
{
    struct Case {
        QSize picture;
        const char *layout;
        QSize printed;
        bool turned;
    };
    // Worked through for the card-9x13 cases, a card of 340 x 489: 4000 x 1000 is turned to 1000 x
    // 4000, takes the full height of 489 and becomes 489 / 4 = 122 wide. 1200 x 1000 would become
    // 489 / 1.2 = 407.5 wide, more than 340, so the width is fixed at 340 and the height is 340 x
    // 1.2 = 408.
    const Case cases[] = {
        {{3000, 2000}, "9x13", {495, 330}, false},
        {{2000, 3000}, "9x13", {330, 495}, false},
        {{3000, 2000}, "10x15", {571, 381}, false},
        {{3000, 2000}, "13x18", {686, 457}, false},
        {{3000, 2000}, "a4", {600, 900}, true},      // turned upright
        {{2000, 3000}, "a4", {600, 900}, false},
        {{3000, 2000}, "a5", {400, 600}, true},
        {{3000, 2000}, "card-9x13", {326, 489}, true},
        {{2000, 3000}, "card-9x13", {326, 489}, false},
        {{4000, 1000}, "card-9x13", {122, 489}, true},
        {{1200, 1000}, "card-9x13", {340, 408}, true},   // H / x beyond the card width
        {{1000, 4000}, "card-10x15", {142, 567}, false},
        {{900, 1000}, "card-10x15", {378, 420}, false},   // x H beyond the card width
        {{3000, 2000}, "thumbnails", {120, 80}, false},
        {{3000, 2000}, "album", {550, 367}, false},
        {{2000, 3000}, "album", {290, 435}, false},
    };
    for (const Case &c : cases) {
        const auto o = OptionsForName(c.layout);
        // Unknown names give an empty result, so this has to hold before o is dereferenced below.
        ASSERT_TRUE(o) << c.layout;
        Placed p;
        // A4 and A5 share one size function and differ in the side they pass. Lists and cards take
        // their measure from the options too; thumbnails and album need the picture size alone.
        switch (o->variant) {
        case Variant::A4List: p = ListSize(c.picture, o->side); break;
        case Variant::A4Whole:
        case Variant::A5Whole: p = WholePageSize(c.picture, o->side); break;
        case Variant::Card: p = CardSize(c.picture, o->card); break;
        case Variant::Thumbnails: p = ThumbnailSize(c.picture); break;
        case Variant::Album: p = AlbumSize(c.picture); break;
        }
        EXPECT_EQ(p.size, c.printed) << c.layout << " " << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(p.turned, c.turned) << c.layout;
    }
}

TEST(PrintSizes, CustomWidthIsCappedAndTakesACommaSeparator)
{
    // The sizes grow in proportion up to a cap. 13 gives 495, so 9.5 gives 9.5 x 495 / 13 = 361.7,
    // rounded to 362. 25 would give 952 and is held at 723.
    EXPECT_EQ(CustomSide(25), 723);
    EXPECT_EQ(CustomSide(13), 495);
    EXPECT_EQ(OptionsForName("custom:9,5")->side, 362);
    EXPECT_EQ(OptionsForName("custom:25")->side, 723);
    EXPECT_FALSE(OptionsForName("custom:abc"));
    EXPECT_FALSE(OptionsForName("poster"));
}

namespace {

// Layout is given paths, so its tests need real picture files on disk.
QString picture(const testsupport::TempFolder &t, const QString &name, int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 200));
    const QString path = t.file(name);
    img.save(path, "JPG");
    return path;
}

} // namespace

TEST(PrintPages, BandsFlowOntoNewPagesAndThumbnailsFillRowsOfFour)
{
    testsupport::TempFolder t;
    const QString land = picture(t, "land.jpg", 300, 200);
    std::vector<Item> items;
    for (int i = 0; i < 7; ++i)
        items.push_back({land, "land.jpg", "Text"});

    // 9 x 13: bands of 330 + 50 units; two fit above the footer of an A4 page.
    auto doc = Layout(items, *OptionsForName("9x13"));
    // Seven pictures at two a page: 2 + 2 + 2 + 1.
    EXPECT_EQ(doc.pages.size(), 4u);
    // DIN A4: one upright picture per page.
    doc = Layout(items, *OptionsForName("a4"));
    EXPECT_EQ(doc.pages.size(), 7u);
    // Seven thumbnails: two bands on one page, four pictures and three.
    doc = Layout(items, *OptionsForName("thumbnails"));
    ASSERT_EQ(doc.pages.size(), 1u);
    int pictures = 0;
    // A page's elements are not all pictures, so the kind decides what is counted; a true
    // comparison adds 1.
    for (const PrintElement &e : doc.pages[0].elements)
        pictures += e.kind == PrintElement::Kind::Picture;
    EXPECT_EQ(pictures, 7);
    // Cards: a page of the card's size per picture, no margins.
    doc = Layout(items, *OptionsForName("card-9x13"));
    ASSERT_EQ(doc.pages.size(), 7u);
    // The card's 340 x 489 units at 25.4 / 96 mm each.
    EXPECT_NEAR(doc.pages[0].sizeMm.width(), 89.96, 0.01);
    EXPECT_NEAR(doc.pages[0].sizeMm.height(), 129.38, 0.01);
    // Album: title band on the first page, then two records a page.
    Options album = *OptionsForName("album");
    // The title takes room on the first page, which then holds one record in place of two.
    album.title = "Sommer";
    doc = Layout(items, album);
    EXPECT_EQ(doc.pages.size(), 4u);   // 1 + 2 + 2 + 2
    album.title.clear();
    doc = Layout(items, album);
    EXPECT_EQ(doc.pages.size(), 4u);   // 2 + 2 + 2 + 1
}

TEST(PrintPages, ADamagedPictureGetsAMarkedFrameAndTheRestPrints)
{
    testsupport::TempFolder t;
    const QString good = picture(t, "good.jpg", 300, 200);
    ASSERT_TRUE(t.write("bad.jpg", "not a picture at all"));
    // The damaged file stands between two good ones, so the test also sees that the layout carries
    // on after it and that the bad picture still takes up its page.
    const std::vector<Item> items{{good, "good.jpg", ""}, {t.file("bad.jpg"), "bad.jpg", ""}, {good, "good.jpg", ""}};
    const auto doc = Layout(items, *OptionsForName("a4"));
    ASSERT_EQ(doc.pages.size(), 3u);
    ASSERT_EQ(doc.problems.size(), 1);
    EXPECT_TRUE(doc.problems.first().contains("bad.jpg"));
    int damaged = 0;
    for (const auto &page : doc.pages)
        for (const auto &e : page.elements)
            damaged += e.kind == PrintElement::Kind::Picture && e.picture.damaged;
    EXPECT_EQ(damaged, 1);
}
