/*
 * Walks the gun shop, the garage and their camera preview as a player would, and checks prices,
 * purchases, skins, dialogs and the way into a level. The tests fill a store with first-run prices
 * and a balance, build a menu world on the garage and, for guns, go on to the shop. Calls such as
 * the arrows change the shown model at once, while price labels and buttons follow in later
 * frames, hence the steps before those are read. Both shops share the store's "Unlocked" keys, so
 * owning an index in one owns it in the other. Gun materials outlive a world and are reset where a
 * test must start from unpainted guns.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/character_selection_dummy.h"
#include "game/frontend/gun_skins.h"
#include "game/level/saved_keys.h"
#include "game/level/shop_guns.h"
#include "kits/fps/weapon.h"
#include "kits/tween/position_tween.h"
#include "tests/game/frontend/menu_fixture.h"

namespace k9test {
namespace {

using game::frontend::GunMaterial;
using game::frontend::GunSecondMaterial;
using game::frontend::GunSelection;
using k9::Prefs;

// Needs an open store and has to run before the menu world is built.
void FirstRunStore(int coins) {
    Prefs::SetInt("FirstTime", 0);  // the main menu would write the prices; here the test does
    game::keys::WriteFirstRunDefaults();
    // Written after the defaults, so the balance asked for stands whatever they set.
    Prefs::SetInt("TotalScore", coins);
}

// The derived fixtures hold their world as a member. Members of a derived class are destroyed
// before the base destructor runs, so the world is gone when the store closes.
struct ShopTest : ::testing::Test {
    ShopTest() {
        Prefs::OpenInMemory();
        // The materials are shared by the process, and a skin put on by an earlier test would
        // otherwise still be there.
        game::frontend::ResetGunMaterials();
    }
    ~ShopTest() override { Prefs::Close(); }

    // A null reference counts as hidden. Just the object's own flag is read, so a hidden parent
    // makes no difference.
    static bool Shown(const k9::Ref<k9::GameObject>& go) { return go && go->activeSelf(); }
    // Gives the index of the one active model, -1 for none and -2 for several. Flags off, on, off
    // give 1; on, on, off give -2. Comparing with an index therefore also proves that the other
    // models are hidden.
    static int ShownModel(const std::vector<k9::Ref<k9::GameObject>>& models) {
        int shown = -1;
        for (int i = 0; i < int(models.size()); ++i)
            if (Shown(models[size_t(i)])) {
                if (shown >= 0) return -2;  // more than one
                shown = i;
            }
        return shown;
    }
};

// ---- gun shop -------------------------------------------------------------------

struct GunShopTest : ShopTest {
    std::unique_ptr<MenuWorld> w;
    void Open(int coins) {
        FirstRunStore(coins);
        w = std::make_unique<MenuWorld>(3);
        w->OpenGunShopFromGarage();
        w->Step();
    }
    // Refers into the current world, so a reference taken before w is reset or replaced must not
    // be used after it.
    GunSelection& shop() const { return w->shop(); }
};

TEST_F(GunShopTest, FreshInstallShowsTheFreePistolReadyToPlay) {
    Open(0);
    EXPECT_TRUE(w->PanelShown(game::kGunsPanelName));
    EXPECT_EQ(w->ShownBackdrop(), "GunsPanelBackdrop");
    EXPECT_EQ(ShownModel(shop().guns), 0);
    // "NIL" stands in the price label for a gun that is free or already owned.
    EXPECT_EQ(shop().price->text, "NIL");
    EXPECT_TRUE(Shown(shop().nextBtn));
    EXPECT_FALSE(Shown(shop().buyBtn));
    EXPECT_FALSE(Shown(shop().lockPic));
    EXPECT_EQ(Prefs::GetInt("SelectedGun"), 0);
    EXPECT_EQ(game::frontend::EnableRespectivePanel::menuPanelNum, 4);
}

TEST_F(GunShopTest, TooFewCoinsShowTheCashDialogAndChangeNothing) {
    Open(5000);
    shop().RightArrow();
    w->Step();
    EXPECT_EQ(shop().price->text, "NIL") << "the label trails the shown gun by a frame";
    w->Step();
    EXPECT_EQ(shop().price->text, "6000");
    EXPECT_TRUE(Shown(shop().buyBtn));
    EXPECT_TRUE(Shown(shop().lockPic));
    EXPECT_FALSE(Shown(shop().nextBtn));

    shop().Buy();
    EXPECT_TRUE(Shown(shop().cashDialog));
    // The guns are hidden while the dialog is open, and Ok brings back the one being looked at.
    EXPECT_EQ(ShownModel(shop().guns), -1);
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 5000);
    // Asks for the key and not its value, since a missing key would read as 0 anyway: a refused
    // purchase must not write it at all.
    EXPECT_FALSE(Prefs::HasKey("Unlocked1"));
    shop().Ok();
    EXPECT_FALSE(Shown(shop().cashDialog));
    EXPECT_EQ(ShownModel(shop().guns), 1);

    // The back key over the dialog closes it and stays in the shop.
    shop().Buy();
    w->PressBack();
    EXPECT_FALSE(Shown(shop().cashDialog));
    EXPECT_TRUE(w->PanelShown(game::kGunsPanelName));
    EXPECT_EQ(ShownModel(shop().guns), 1);
}

TEST_F(GunShopTest, BuyingAGunAlsoOwnsTheRiderOfTheSameIndex) {
    Open(7000);
    shop().RightArrow();
    w->Step(2);
    shop().Buy();
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 1000);
    // One key serves gun 1 and rider 1, which is why the garage below shows the rider as owned
    // though just the gun was paid for.
    EXPECT_EQ(Prefs::GetInt("Unlocked1"), 1);
    w->Step();
    EXPECT_EQ(shop().price->text, "NIL");
    EXPECT_TRUE(Shown(shop().nextBtn));
    EXPECT_FALSE(Shown(shop().buyBtn));

    shop().Back();
    w->garage().RightArrow();
    w->Step(2);
    EXPECT_EQ(w->garage().price->text, "NIL");
    EXPECT_TRUE(Shown(w->garage().nextBtn));
}

// A balance equal to the price buys; one coin short does not. Gun 1 costs 6000, gun 4 11500.
TEST_F(GunShopTest, ABalanceEqualToThePriceBuys) {
    const struct {
        int gun, coins;
        bool bought;
    } cases[] = {{1, 5999, false}, {1, 6000, true}, {1, 6001, true}, {4, 11499, false}, {4, 11500, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "gun " << c.gun << " with " << c.coins);
        // The world goes before its store is closed, and the store is opened anew so that a
        // purchase from an earlier case cannot make the next gun owned.
        w.reset();
        Prefs::Close();
        Prefs::OpenInMemory();
        Open(c.coins);
        // The shop opens on gun 0, so this many presses reach the gun under test.
        for (int i = 0; i < c.gun; ++i) shop().RightArrow();
        w->Step(2);
        shop().Buy();
        const int price = c.gun == 1 ? 6000 : 11500;
        EXPECT_EQ(Prefs::GetInt("TotalScore"), c.bought ? c.coins - price : c.coins);
        // An owned item is stored as its own index, so gun 4 gives "Unlocked4" = 4, and a key
        // never written reads as 0.
        EXPECT_EQ(Prefs::GetInt("Unlocked" + std::to_string(c.gun)), c.bought ? c.gun : 0);
        EXPECT_EQ(Shown(shop().cashDialog), !c.bought);
    }
}

TEST_F(GunShopTest, ArrowsWrapAroundBothEnds) {
    Open(0);
    // There are five guns, so left from 0 lands on 4 and right from 4 returns to 0.
    shop().LeftArrow();
    EXPECT_EQ(shop().count, 4);
    EXPECT_EQ(ShownModel(shop().guns), 4);
    shop().RightArrow();
    EXPECT_EQ(shop().count, 0);
    EXPECT_EQ(ShownModel(shop().guns), 0);
}

TEST_F(GunShopTest, NextOnALockedGunDoesNothingAndMakesNoSound) {
    Open(0);
    shop().RightArrow();
    w->Step(2);
    // The arrow made the click sound too, so it is silenced before the press under test.
    w->SilenceClick();
    shop().Next();
    // A few frames, so that a load started by mistake would have time to show.
    w->Step(3);
    EXPECT_FALSE(w->Click().isPlaying());
    EXPECT_FALSE(Shown(shop().loadingUI));
    EXPECT_EQ(Prefs::GetInt("SelectedGun"), 0);
    EXPECT_EQ(w->engine.activeScene()->name(), game::kMenuSceneName);
}

TEST_F(GunShopTest, NextOnAnOwnedGunLoadsThePlayWithItBehindTheBar) {
    Open(0);
    // Owned by writing the store directly; the shop picks it up in the frames after the gun is
    // selected.
    Prefs::SetInt("Unlocked3", 3);
    shop().Select_Gun(3);
    w->Step(2);
    w->ads().calls.clear();
    shop().Next();
    EXPECT_EQ(Prefs::GetInt("SelectedGun"), 3);
    EXPECT_TRUE(Shown(shop().loadingUI));
    EXPECT_EQ(ShownModel(shop().guns), -1);
    EXPECT_EQ(w->ads().calls, std::vector<std::string>{"ShowInterstitialAd(0)"});
    k9::Ref<k9::Image> bar = shop().loadingBar;
    float fill = 0;
    // Ten frames at most, so a load that never ends fails the check below instead of hanging the
    // test.
    for (int i = 0; i < 10 && w->engine.activeScene()->name() != game::kGameplaySceneName; ++i) {
        w->Step();
        // The bar belongs to the scene being left. It is read just while it is there, and fill
        // keeps the last value seen.
        if (bar) fill = bar->fillAmount();
    }
    EXPECT_EQ(w->engine.activeScene()->name(), game::kGameplaySceneName);
    EXPECT_GT(fill, 0.0f) << "the load's progress feeds the bar";
}

TEST_F(GunShopTest, TheLoadingScreenTakesTheTapsAndTheBackKeyMeantForTheShopUnderIt) {
    Open(0);
    w->Step(2);
    // Taken before the loading screen opens, so the pointer later goes to where Next lies
    // underneath.
    const k9::Vec2 next = shop().nextBtn->GetComponent<k9::RectTransform>()->GetScreenRect().center();
    w->ads().calls.clear();
    shop().Next();
    ASSERT_TRUE(Shown(shop().loadingUI));
    EXPECT_NE(k9::UISystem::HitTest(next), shop().nextBtn.get()) << "the loading screen lies over Next";
    shop().Next();  // a second press that reaches the script all the same
    k9::InputFeed::MoveMouseTo(next);
    k9::InputFeed::SetMouseButton(k9::kMouseLeft, true);
    w->Step();
    k9::InputFeed::SetMouseButton(k9::kMouseLeft, false);
    w->PressBack();
    // Leaving the shop with the back key shows an interstitial too, so a count of 1 rules out both
    // a second Next and a Back.
    EXPECT_EQ(w->ads().Count("ShowInterstitialAd(0)"), 1) << "one load, no second Next and no Back";
}

TEST_F(GunShopTest, SkinsGoOnTheSharedMaterialsAndTheStoreKeepsTheChoice) {
    Open(0);
    shop().Select_Gun(2);
    // The change applies to the selected gun and sets both of its materials from the same skin
    // index.
    shop().GunTextureChange(2);
    EXPECT_EQ(Prefs::GetInt("Gun02Tex"), 2);
    EXPECT_EQ(GunMaterial(2)->mainTexture, game::frontend::GunSkinTextures(2)[2]);
    EXPECT_EQ(GunSecondMaterial(2)->mainTexture, game::frontend::GunSecondSkinTextures(2)[2]);

    // The gun buttons mark only the chosen one.
    for (int g = 0; g < 5; ++g)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(shop().gunBtns[size_t(g)]->GetChild(k)->activeSelf(), g == 2) << g << " " << k;
}

TEST_F(GunShopTest, AStoredSkinOutsideTheListReadsAsTheFirstWithAWarning) {
    // Stored before the world is built, and the log capture starts before Open as well, because
    // the warning comes while the stored skins are applied.
    Prefs::SetInt("Gun01Tex", 9);
    k9::LogCapture log;
    Open(0);
    EXPECT_EQ(GunMaterial(1)->mainTexture, game::frontend::GunSkinTextures(1)[0]);
    EXPECT_TRUE(log.Contains("Gun01Tex"));
}

TEST_F(GunShopTest, PreviewSwapPlaysTheLeavingThenTheEnteringMotion) {
    Open(0);
    auto anim = [&](int g) { return shop().guns[size_t(g)]->GetComponent<k9::Animator>(); };
    shop().ChangeChar(2);
    // "fwd" drives the leaving motion and "rev" the entering one.
    EXPECT_TRUE(anim(0)->GetBool("fwd"));
    EXPECT_FALSE(anim(0)->GetBool("rev"));
    // The waits add up to 0.55 seconds, so the swap has to fall between 0.45 and 0.55.
    w->Advance(0.45f);
    EXPECT_EQ(ShownModel(shop().guns), 0) << "the outgoing gun is still leaving";
    w->Advance(0.1f);
    EXPECT_EQ(ShownModel(shop().guns), 2);
    EXPECT_TRUE(anim(2)->GetBool("rev"));
    EXPECT_FALSE(anim(0)->GetBool("fwd"));
    // Once the swap is done prev names the gun now on show, ready to be the outgoing one next
    // time.
    EXPECT_EQ(shop().prev, 2);
    EXPECT_EQ(shop().count, 0) << "the swap is only the preview";
}

TEST_F(GunShopTest, OnDisableTweenStillsTheFloatingGun) {
    Open(0);
    k9::GameObject* stand = w->Find("GunStand");
    ASSERT_NE(stand->GetComponent<k9::kits::PositionTween>(), nullptr);
    shop().OnDisableTween();
    w->Step();
    EXPECT_EQ(stand->GetComponent<k9::kits::PositionTween>(), nullptr);
    // Sampled after the tween is gone and compared exactly, so even a slight leftover movement
    // fails.
    const k9::Vec3 at = stand->transform.localPosition;
    w->Advance(0.5f);
    EXPECT_EQ(stand->transform.localPosition, at);
}

TEST_F(GunShopTest, BackKeyReturnsToTheGarageWithAnInterstitial) {
    Open(0);
    w->ads().calls.clear();
    w->PressBack();
    EXPECT_TRUE(w->PanelShown(game::kGaragePanelName));
    EXPECT_FALSE(w->PanelShown(game::kGunsPanelName));
    EXPECT_EQ(ShownModel(shop().guns), -1);
    EXPECT_EQ(w->ads().calls, std::vector<std::string>{"ShowInterstitialAd(0)"});
}

TEST(GunSkinLaunches, Mp5SkinSurvivesANewLaunchWhileTheGripKeepsItsAuthoredTexture) {
    // A store that lasts across a relaunch, which the in-memory one of the fixtures does not
    // offer.
    StoreDir store;
    game::frontend::ResetGunMaterials();
    FirstRunStore(0);
    {
        MenuWorld w(3);
        w.OpenGunShopFromGarage();
        w.shop().Select_Gun(2);
        w.shop().GunTextureChange(2);
        w.Step();
    }
    // The first world has already ended with its block, so nothing of it can write to the store
    // after this.
    store.Relaunch();
    game::frontend::ResetGunMaterials();  // a new process builds its materials afresh
    {
        MenuWorld w(3);
        w.OpenGunShopFromGarage();
        EXPECT_EQ(GunMaterial(2)->mainTexture, game::frontend::GunSkinTextures(2)[2]);
        // At launch the stored skin goes on the main material alone. The second one keeps its
        // authored texture until a skin is chosen again, as the last check shows.
        EXPECT_EQ(GunSecondMaterial(2)->mainTexture, game::frontend::GunSecondAuthoredTexture(2));
        w.shop().Select_Gun(2);
        w.shop().GunTextureChange(1);
        EXPECT_EQ(GunSecondMaterial(2)->mainTexture, game::frontend::GunSecondSkinTextures(2)[1]);
    }
}

// ---- garage ---------------------------------------------------------------------

struct GarageTest : ShopTest {
    std::unique_ptr<MenuWorld> w;
    void Open(int coins) {
        FirstRunStore(coins);
        // The world opens on the garage itself, so unlike the gun shop no panel has to be passed
        // first.
        w = std::make_unique<MenuWorld>(3);
        w->Step();
    }
    game::frontend::Garrage& garage() const { return w->garage(); }
};

TEST_F(GarageTest, EnteredOnThreeItOpensOnTheFreeRider) {
    // A leftover choice of rider 2, there to prove that opening the garage overwrites it with 0.
    Prefs::SetInt("SelectedCharacter", 2);
    Open(0);
    EXPECT_TRUE(w->PanelShown(game::kGaragePanelName));
    EXPECT_EQ(w->ShownBackdrop(), "GarragePanelBackdrop");
    EXPECT_EQ(ShownModel(garage().characters), 0);
    EXPECT_EQ(garage().price->text, "NIL");
    EXPECT_TRUE(Shown(garage().nextBtn));
    EXPECT_EQ(Prefs::GetInt("SelectedCharacter"), 0) << "reset when the garage is first opened";

    garage().Next();
    EXPECT_EQ(Prefs::GetInt("SelectedCharacter"), 0);
    EXPECT_TRUE(w->PanelShown(game::kGunsPanelName));
}

TEST_F(GarageTest, ArrowsBrowseAndWrapWithTheLockedPrice) {
    Open(0);
    garage().RightArrow();
    garage().RightArrow();
    w->Step(2);
    EXPECT_EQ(ShownModel(garage().characters), 2);
    EXPECT_EQ(garage().price->text, "15000");
    EXPECT_TRUE(Shown(garage().buyBtn));
    EXPECT_TRUE(Shown(garage().lockPic));
    // There are three riders, so right from 2 comes back to 0 and left from 0 goes to 2.
    garage().RightArrow();
    EXPECT_EQ(ShownModel(garage().characters), 0);
    garage().LeftArrow();
    EXPECT_EQ(ShownModel(garage().characters), 2);
}

TEST_F(GarageTest, BuyingTheThirdRiderAlsoOwnsTheMp5) {
    Open(20000);
    // From rider 0 the left arrow wraps to the third, whose 15000 leaves 5000 of the 20000 coins.
    garage().LeftArrow();
    w->Step(2);
    garage().Buy();
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 5000);
    EXPECT_EQ(Prefs::GetInt("Unlocked2"), 2);
    // Lets the garage take in the purchase before Next is pressed.
    w->Step();
    garage().Next();
    EXPECT_EQ(Prefs::GetInt("SelectedCharacter"), 2);
    w->shop().Select_Gun(2);
    w->Step(2);
    EXPECT_EQ(w->shop().price->text, "NIL");
    EXPECT_TRUE(Shown(w->shop().nextBtn));
}

// The same edge in the garage: bike 1 costs 9500, bike 2 15000.
TEST_F(GarageTest, ABalanceEqualToThePriceBuys) {
    // One coin below, at and above the price: 9499 is refused and stays, 9500 leaves 0, and 9501
    // leaves 1.
    const struct {
        int bike, coins;
        bool bought;
    } cases[] = {{1, 9499, false}, {1, 9500, true}, {1, 9501, true}, {2, 14999, false}, {2, 15000, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "bike " << c.bike << " with " << c.coins);
        w.reset();
        Prefs::Close();
        Prefs::OpenInMemory();
        Open(c.coins);
        for (int i = 0; i < c.bike; ++i) garage().RightArrow();
        w->Step(2);
        garage().Buy();
        const int price = c.bike == 1 ? 9500 : 15000;
        EXPECT_EQ(Prefs::GetInt("TotalScore"), c.bought ? c.coins - price : c.coins);
        EXPECT_EQ(Prefs::GetInt("Unlocked" + std::to_string(c.bike)), c.bought ? c.bike : 0);
    }
}

TEST_F(GarageTest, NotEnoughCoinsHidesTheStandBehindTheDialog) {
    Open(100);
    garage().RightArrow();
    w->Step(2);
    w->SilenceClick();
    garage().Next();
    EXPECT_FALSE(w->Click().isPlaying());
    EXPECT_TRUE(w->PanelShown(game::kGaragePanelName));
    garage().Buy();
    EXPECT_TRUE(Shown(garage().cashDialog));
    // Here the whole stand is hidden, not the single models, so Ok has to bring back the stand
    // with the same rider on it.
    EXPECT_FALSE(Shown(garage().stage));
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 100);
    garage().Ok();
    EXPECT_TRUE(Shown(garage().stage));
    EXPECT_EQ(ShownModel(garage().characters), 1);
}

TEST_F(GarageTest, BackAndTheBackKeyReturnToMissionSelectionWithItsBackdrop) {
    for (bool key : {false, true}) {
        Open(0);
        // The on-screen button's method and the back key have to end in the same state.
        key ? w->PressBack() : garage().Back();
        EXPECT_TRUE(w->PanelShown(game::kMissionSelectionPanelName)) << key;
        EXPECT_FALSE(w->PanelShown(game::kGaragePanelName)) << key;
        EXPECT_EQ(w->ShownBackdrop(), "MissionSelectionPanelBackdrop") << key;
        EXPECT_EQ(ShownModel(garage().characters), -1) << key;
        EXPECT_FALSE(Shown(garage().stage)) << key;
        // Assigning a new world would build it before the old one is destroyed, so the old one is
        // dropped first and two never exist together.
        w.reset();
    }
}

TEST_F(GarageTest, TheDogBesideTheStandSwapsWithTheRider) {
    Open(0);
    auto* dogs = w->Find("DogStand")->GetComponent<game::frontend::CharacterSelectionDummy>();
    w->Step();
    EXPECT_EQ(ShownModel(dogs->charArr), 0);
    k9::Button* right = w->Find(game::kGaragePanelName)->FindChild("Btn_Right")->GetComponent<k9::Button>();
    // Pressing the button itself instead of calling the garage's RightArrow lets the dog stand
    // react to the same press.
    right->Click();
    EXPECT_EQ(dogs->current, 1);
    // The dogs take as long to swap as the guns do, while their current index changes at once.
    w->Advance(0.55f);
    EXPECT_EQ(ShownModel(dogs->charArr), 1);
    EXPECT_EQ(dogs->prev, 1);
}

TEST_F(GarageTest, ANegativeStoredPriceCountsAsFree) {
    k9::LogCapture log;
    // Open is not used here, because the price has to be changed after the defaults are written
    // and before the world reads them.
    FirstRunStore(0);
    Prefs::SetInt("bmxPrice_01", -500);
    w = std::make_unique<MenuWorld>(3);
    garage().RightArrow();
    w->Step(3);
    EXPECT_TRUE(Shown(garage().nextBtn));
    garage().Buy();
    // Taking -500 from 0 would leave 500 coins, so the balance must stay at 0.
    EXPECT_EQ(Prefs::GetInt("TotalScore"), 0) << "buying never pays the player";
    EXPECT_TRUE(log.Contains("bmxPrice_01"));
}

// ---- preview orbit ----------------------------------------------------------------

struct PreviewOrbitTest : ShopTest {
    // The point the camera circles and looks at, a little over one unit above the origin.
    static constexpr k9::Vec3 kPivot{0, 1.05f, 0};
    std::unique_ptr<MenuWorld> w;

    void OpenGarage() {
        FirstRunStore(0);
        w = std::make_unique<MenuWorld>(3);
        w->Step();
    }
    k9::Transform& Camera() const { return w->Find("Main Camera")->transform; }
    // Screen point at a fraction of the panel on show.
    k9::Vec2 At(const char* panel, k9::Vec2 fraction) const {
        // Read from the panel's rectangle as laid out now, so the point follows the screen size.
        // On a 1280 by 720 panel at the origin, {0.5, 0.75} gives {640, 540}.
        k9::Rect r = w->Find(panel)->GetComponent<k9::RectTransform>()->GetScreenRect();
        return {r.x + r.width * fraction.x, r.y + r.height * fraction.y};
    }
    void Press(k9::Vec2 at) {
        k9::InputFeed::MoveMouseTo(at);
        k9::InputFeed::SetMouseButton(k9::kMouseLeft, true);
        w->Step();
    }
    void Release() {
        k9::InputFeed::SetMouseButton(k9::kMouseLeft, false);
        w->Step();
    }
    // The way is covered in ten equal moves with a frame each, so 240 pixels arrive as 24 per
    // frame, as a dragging hand would give them. The button stays down until the last move is
    // done.
    void Drag(k9::Vec2 from, k9::Vec2 by) {
        Press(from);
        for (int i = 1; i <= 10; ++i) {
            k9::InputFeed::MoveMouseTo(from + by * (float(i) / 10));
            w->Step();
        }
        Release();
    }
    void Click(k9::GameObject* button) {
        Press(button->GetComponent<k9::RectTransform>()->GetScreenRect().center()), Release();
    }
    // How far the camera looks off the pivot, in degrees.
    float AimError() const {
        k9::Vec3 toPivot = glm::normalize(kPivot - Camera().position());
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN,
        // so it is clamped first.
        return std::acos(std::clamp(glm::dot(Camera().forward(), toPivot), -1.0f, 1.0f)) * k9::kRad2Deg;
    }
};

TEST_F(PreviewOrbitTest, AtRestTheGarageKeepsItsFramingAndADragCirclesTheRider) {
    OpenGarage();
    const k9::Vec3 rest = Camera().position();
    const float distance = glm::length(rest - kPivot);
    // A second without input, in which the camera must not drift.
    w->Advance(1);
    EXPECT_LT(glm::length(Camera().position() - rest), 1e-3f);
    EXPECT_LT(AimError(), 0.5f);

    Drag(At(game::kGaragePanelName, {0.5f, 0.75f}), {240, 0});
    // Lets the camera settle before it is measured.
    w->Advance(1);
    EXPECT_GT(glm::length(Camera().position() - rest), 0.5f) << "the drag turned the camera";
    // The distance to the pivot stays as it was, so the camera went round the rider instead of
    // sliding past.
    EXPECT_NEAR(glm::length(Camera().position() - kPivot), distance, 0.01f);
    EXPECT_LT(AimError(), 0.5f) << "still looking at the rider";
}

TEST_F(PreviewOrbitTest, ButtonsOverTheDragAreaStillTakeTheirPresses) {
    OpenGarage();
    const k9::Vec3 rest = Camera().position();
    Click(w->Find(game::kGaragePanelName)->FindChild("Btn_Right"));
    EXPECT_EQ(w->garage().count, 1);
    Click(w->Find(game::kGaragePanelName)->FindChild("Btn_Left"));
    EXPECT_EQ(w->garage().count, 0);
    Click(w->Find(game::kGaragePanelName)->FindChild("Btn_Next"));
    EXPECT_TRUE(w->PanelShown(game::kGunsPanelName));
    // Time for a turn to show, had one of the taps been taken for a drag.
    w->Advance(0.5f);
    EXPECT_LT(glm::length(Camera().position() - rest), 1e-3f) << "taps on buttons do not turn the camera";

    // In the gun shop a drag that starts on the floating gun turns the camera and holds the gun still.
    k9::GameObject* stand = w->Find("GunStand");
    Drag(At(game::kGunsPanelName, {0.5f, 0.55f}), {-240, 0});
    w->Advance(1);
    EXPECT_GT(glm::length(Camera().position() - rest), 0.5f);
    // The drag itself removed the floating motion; the test never called OnDisableTween.
    EXPECT_EQ(stand->GetComponent<k9::kits::PositionTween>(), nullptr);
    Click(w->Find(game::kGunsPanelName)->FindChild("Skin (3)"));
    // The shop still shows gun 0, so the third skin is stored under that gun's key.
    EXPECT_EQ(Prefs::GetInt("Gun00Tex"), 3);
}

// ---- the shop's skins in a level ----------------------------------------------------

TEST(GunSkinInLevels, TheSkinChosenInTheShopIsOnTheGunCarriedIntoTheLevel) {
    Prefs::OpenInMemory();
    game::frontend::ResetGunMaterials();
    FirstRunStore(5000);
    {
        MenuWorld w(3);
        w.OpenGunShopFromGarage();
        w.shop().Select_Gun(3);
        w.shop().GunTextureChange(2);
        w.Step();
    }
    // The store is closed before the level is built, which leaves the shared materials to carry
    // the skin over.
    Prefs::Close();

    GameplayFixture f;
    std::vector<k9::kits::Weapon*> weapons = f.ui().stickman->GetComponentsInChildren<k9::kits::Weapon>(true);
    // The kit's own slots plus one weapon for each shop gun. The checks below use a slot number as
    // an index into this list, so its length and order matter.
    ASSERT_EQ(int(weapons.size()), k9::kits::kKitSlotCount + game::keys::kGunCount);
    for (int g = 0; g < game::keys::kGunCount; ++g) {
        auto* model =
            weapons[size_t(k9::kits::ShopGunSlot(g))]->gameObject()->GetComponentInChildren<k9::MeshRenderer>(true);
        ASSERT_NE(model, nullptr) << g;
        // Compares the material objects themselves, not their contents: a copy with the same
        // texture would miss later skin changes.
        EXPECT_EQ(model->MaterialAt(0), GunMaterial(g)) << "gun " << g << " draws with the shop's material";
        EXPECT_EQ(weapons[size_t(k9::kits::ShopGunSlot(g))]->stats.name, game::BuiltInShopGuns()[size_t(g)].stats.name);
    }
    auto* ak47 =
        weapons[size_t(k9::kits::ShopGunSlot(3))]->gameObject()->GetComponentInChildren<k9::MeshRenderer>(true);
    // A skin covers both of the gun's materials, so each is compared with entry 2 of its own
    // texture list.
    EXPECT_EQ(ak47->MaterialAt(0)->mainTexture, game::frontend::GunSkinTextures(3)[2]);
    EXPECT_EQ(ak47->MaterialAt(1)->mainTexture, game::frontend::GunSecondSkinTextures(3)[2]);
}

}  // namespace
}  // namespace k9test
