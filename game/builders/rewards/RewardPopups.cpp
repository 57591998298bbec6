#include "game/builders/rewards/RewardPopups.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ParticleBurst.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/data/Boosters.h"
#include "game/data/Config.h"
#include "game/screens/meta/CountDownTimeGroup.h"
#include "game/screens/meta/RewardPopup.h"
#include "game/screens/meta/ShopPopup2.h"
#include "game/screens/meta/SpinPopup.h"
#include "game/ui/SceneKit.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;

constexpr float PI = 3.14159265f;
// The wheel's picture and the ring its entries sit on, canvas units.
constexpr float WHEEL_SIZE = 720;
constexpr float WHEEL_RING = 238;

// A picture the browser downloads after the level screen shows (the wheel's and the chest's
// art is not in the first screen's package): its sprite is asked for the first time its
// popup opens, when the download has long arrived, instead of while the screen is built.
class LateArt : public engine::Component {
  public:
    std::string sprite;

  protected:
    void OnEnable() override {
        if (loaded) return;
        if (auto* image = gameObject().GetComponent<engine::ui::Image>()) {
            image->sprite = engine::Sprites::Load(sprite);
            loaded = true;
        }
    }

  private:
    bool loaded = false;
};

engine::ui::Image* LateImage(Transform* parent, kit::ImageDesc desc) {
    std::string sprite = std::move(desc.sprite);
    desc.sprite.clear();
    engine::ui::Image* image = kit::Image(parent, desc);
    image->gameObject().AddComponent<LateArt>()->sprite = std::move(sprite);
    return image;
}

const char* RewardSprite(SHOPITEM kind) {
    const BoosterInfo* booster = BoosterOf(kind);
    return booster ? booster->rewardIcon : "UI/rewards/reward_coin";
}

const char* BoosterSprite(SHOPITEM kind) {
    const BoosterInfo* booster = BoosterOf(kind);
    return booster ? booster->icon : "UI/coins/coin";
}

const char* KindName(SHOPITEM kind) {
    const BoosterInfo* booster = BoosterOf(kind);
    return booster ? booster->name : "Coins";
}

// ---- icon templates ----

engine::PrefabBuilder SpinItemTemplate(SHOPITEM kind) {
    return [kind](Transform* parent) {
        GameObject* root = kit::Panel(parent, {.name = "SpinItem", .place = {.size = {150, 170}}});
        auto* item = root->AddComponent<SpinItem>();
        kit::Image(&root->transform(), {.name = "Icon",
                                        .place = {.position = {0, 22}, .size = {118, 118}},
                                        .sprite = RewardSprite(kind),
                                        .preserveAspect = true});
        item->txtCountItem =
            kit::Label(&root->transform(), {.name = "TxtCount",
                                            .place = {.position = {0, -58}, .size = {170, 56}},
                                            .text = "+0",
                                            .fontSize = 42,
                                            .font = kit::TITLE_FONT,
                                            .color = kit::INK});
        return root;
    };
}

engine::PrefabBuilder RewardItemTemplate(SHOPITEM kind) {
    return [kind](Transform* parent) {
        GameObject* root =
            kit::Panel(parent, {.name = "RewardItem", .place = {.size = {210, 250}}});
        auto* item = root->AddComponent<RewardItem>();
        GameObject* body = kit::Panel(&root->transform(), {.name = "View", .place = kit::Fill()});
        item->view = kit::View(body, {.show = "Show/PopIn", .hide = ""});
        kit::Image(&body->transform(), {.name = "Icon",
                                        .place = {.position = {0, 30}, .size = {190, 190}},
                                        .sprite = RewardSprite(kind),
                                        .preserveAspect = true});
        item->txtCountItem =
            kit::Label(&body->transform(), {.name = "TxtCount",
                                            .place = {.position = {0, -96}, .size = {220, 70}},
                                            .text = "+0",
                                            .fontSize = 56,
                                            .font = kit::TITLE_FONT,
                                            .color = kit::INK});
        return root;
    };
}

template <class T>
void SetTemplates(rewards::RewardTemplates& templates, T make) {
    templates.coin = make(SHOPITEM::COIN);
    for (const BoosterInfo& booster : Boosters())
        templates.boosters[booster.shopItem] = make(booster.shopItem);
}

QNUIButton* ActionButton(Transform* parent, const std::string& name, Vec2 position, Vec2 size,
                         const std::string& sprite, const std::string& caption,
                         const std::string& icon) {
    QNUIButton* button =
        kit::Button(parent, {.name = name,
                             .place = {.anchor = {0.5f, 0}, .position = position, .size = size},
                             .sprite = sprite});
    Transform* b = &button->transform();
    const bool withIcon = !icon.empty();
    if (withIcon)
        kit::Image(b, {.name = "Icon",
                       .place = {.position = {-size.x / 2 + 70, 4}, .size = {76, 76}},
                       .sprite = icon,
                       .preserveAspect = true});
    kit::Label(b, {.name = "Caption",
                   .place = {.position = {withIcon ? 36.0f : 0.0f, 4},
                             .size = {size.x - (withIcon ? 130 : 40), size.y - 30}},
                   .text = caption,
                   .fontSize = 52,
                   .font = kit::TITLE_FONT});
    kit::View(&button->gameObject(), {.show = "Show/PopIn", .hide = ""});
    return button;
}

engine::ui::ParticleBurst* Burst(Transform* parent, const std::string& name, Vec2 position,
                                 const std::string& sprite, bool loop) {
    GameObject* object =
        kit::Panel(parent, {.name = name, .place = {.position = position, .size = {40, 40}}});
    auto* fx = object->AddComponent<engine::ui::ParticleBurst>();
    fx->sprite = engine::Sprites::Load(sprite);
    fx->count = loop ? 6 : 36;
    fx->lifetime = loop ? 1.4f : 1.2f;
    fx->speedMin = loop ? 80 : 500;
    fx->speedMax = loop ? 220 : 1100;
    fx->gravity = loop ? 0 : -1400;
    fx->startSize = loop ? 46 : 44;
    fx->endSize = loop ? 8 : 18;
    fx->loop = loop;
    fx->interval = 0.4f;
    object->SetActive(false);
    return fx;
}

// ---- the wheel ----

void LayoutWheel(SpinPopup& wheel, const kit::PopupParts& parts) {
    Transform* c = &parts.content->transform();
    GameObject* group = kit::Panel(
        c,
        {.name = "WheelGroup", .place = {.position = {0, 150}, .size = {WHEEL_SIZE, WHEEL_SIZE}}});
    Transform* g = &group->transform();
    engine::ui::Image* disc = LateImage(g, {.name = "Wheel",
                                            .place = {.size = {WHEEL_SIZE, WHEEL_SIZE}},
                                            .sprite = "UI/wheel/wheel",
                                            .preserveAspect = true});
    wheel.spinObj = &disc->gameObject();
    // Place i is drawn 36 * i degrees clockwise from the top; its icon stands upright along the
    // ring, turned with its place.
    for (int i = 0; i < 10; ++i) {
        const float degrees = 36.0f * float(i);
        const float a = degrees * PI / 180;
        GameObject* place =
            kit::Panel(&disc->transform(),
                       {.name = "Place" + std::to_string(i),
                        .place = {.position = {WHEEL_RING * std::sin(a), WHEEL_RING * std::cos(a)},
                                  .size = {150, 170}}});
        place->transform().SetLocalEulerAngles({0, 0, -degrees});
        wheel.listItemsPos.emplace_back(kit::View(place, {.show = "Show/PopIn", .hide = ""}));
    }
    LateImage(g, {.name = "Hub",
                  .place = {.size = {150, 150}},
                  .sprite = "UI/wheel/wheel_hub",
                  .preserveAspect = true});
    LateImage(g, {.name = "Pointer",
                  .place = {.position = {0, WHEEL_SIZE / 2 - 10}, .size = {100, 134}},
                  .sprite = "UI/wheel/wheel_pointer",
                  .preserveAspect = true});
    wheel.listDatas = SpinWheelEntries();
    wheel.listPercents = SpinWheelWeights();
    SetTemplates(wheel.templates, SpinItemTemplate);

    kit::Label(c, {.name = "TxtHint",
                   .place = {.anchor = {0.5f, 0}, .position = {0, 270}, .size = {860, 70}},
                   .text = "Spin once a day for free!",
                   .fontSize = 44,
                   .color = kit::INK});
    wheel.btnWatchAds = ActionButton(c, "BtnWatchAds", {-215, 110}, {400, 150},
                                     "UI/buttons/btn_green", "Free", "UI/icons/video");
    wheel.btnCoin = ActionButton(c, "BtnCoin", {215, 110}, {400, 150}, "UI/buttons/btn_orange",
                                 std::to_string(Config::SPIN_PRICE), "UI/coins/coin");
    if (parts.btnClose)
        kit::View(&parts.btnClose->gameObject(), {.show = "Show/PopIn", .hide = ""});
}

// ---- the reward popup and the chest ----

void LayoutReward(RewardPopup& popup, const kit::PopupParts& parts) {
    Transform* c = &parts.content->transform();
    engine::ui::Image* light = LateImage(c, {.name = "Light",
                                             .place = {.position = {0, 150}, .size = {760, 760}},
                                             .sprite = "UI/chest/light_rays",
                                             .preserveAspect = true});
    light->color = Color{1, 1, 1, 0.9f};
    popup.objLight = &light->gameObject();
    popup.contentReward = kit::Panel(
        c, {.name = "ContentReward", .place = {.position = {0, 150}, .size = {800, 260}}});
    SetTemplates(popup.templates, RewardItemTemplate);
    popup.btnCollectx2 = ActionButton(c, "BtnCollectx2", {0, 290}, {560, 150},
                                      "UI/buttons/btn_green", "Collect x2", "UI/icons/video");
    QNUIButton* collect =
        ActionButton(c, "BtnCollect", {0, 110}, {440, 140}, "UI/buttons/btn_blue", "Collect", "");
    popup.btnClose = collect;
    if (Transform* caption = collect->transform().Find("Caption"))
        popup.txtCollect = caption->gameObject().GetComponent<engine::ui::Text>();
}

void LayoutChest(ChestPopup& chest, const kit::PopupParts& parts) {
    Transform* root = &parts.object->transform();
    Transform* c = &parts.content->transform();
    engine::ui::Image* light = LateImage(c, {.name = "Light",
                                             .place = {.position = {0, 230}, .size = {640, 640}},
                                             .sprite = "UI/chest/light_rays",
                                             .preserveAspect = true});
    chest.objLight = &light->gameObject();
    chest.objChest = &LateImage(c, {.name = "ChestOpen",
                                    .place = {.position = {0, 230}, .size = {340, 340}},
                                    .sprite = "UI/chest/chest_open",
                                    .preserveAspect = true})
                          ->gameObject();
    chest.contentReward = kit::Panel(
        c, {.name = "ContentReward", .place = {.position = {0, -130}, .size = {860, 260}}});
    SetTemplates(chest.templates, RewardItemTemplate);
    chest.btnWatchAds = ActionButton(c, "BtnWatchAds", {0, 110}, {520, 150}, "UI/buttons/btn_green",
                                     "Claim", "UI/icons/video");
    if (parts.btnClose)
        kit::View(&parts.btnClose->gameObject(), {.show = "Show/PopIn", .hide = ""});
    // The closed chest shakes on the dimmed screen before the panel comes, so it stands
    // outside the panel, in front of it, until it bursts open.
    engine::ui::Image* closed = LateImage(root, {.name = "ChestClosed",
                                                 .place = {.position = {0, 60}, .size = {440, 440}},
                                                 .sprite = "UI/chest/chest_closed",
                                                 .preserveAspect = true});
    chest.objChest2 = &closed->gameObject();
    closed->gameObject().SetActive(false);
    chest.fx1 = Burst(root, "Fx1", {0, 300}, "UI/particles/particle_confetti", false);
    chest.fx2 = Burst(root, "Fx2", {0, 300}, "UI/particles/particle_star", false);
    chest.fx3 = Burst(c, "Fx3", {0, 230}, "UI/particles/particle_sparkle", true);
    // The lock stays the top layer.
    parts.lockGroup->transform().SetAsLastSibling();
}

// ---- the shop ----

// The card of one entry: its picture, amount, and the buy button; the components are added by
// the caller. Cards hang from the list's top edge.
struct Card {
    GameObject* root;
    engine::ui::Text* amount;
    QNUIButton* buy;
    engine::ui::Text* price;  // the buy button's caption
};

constexpr float CARD_HEIGHT = 230;
constexpr float CARD_GAP = 24;

Card ShopCard(Transform* list, const std::string& name, float top, const std::string& picture,
              const std::string& title, const std::string& buySprite, const std::string& buyIcon,
              const std::string& buyCaption) {
    engine::ui::Image* card = kit::SlicedImage(list, {.name = name,
                                                      .place = {.anchor = {0.5f, 1},
                                                                .pivot = {0.5f, 1},
                                                                .position = {0, -top},
                                                                .size = {820, CARD_HEIGHT}},
                                                      .sprite = "UI/panels/shop_card"});
    Transform* t = &card->transform();
    kit::Image(t, {.name = "Picture",
                   .place = {.anchor = {0, 0.5f}, .position = {120, 4}, .size = {170, 170}},
                   .sprite = picture,
                   .preserveAspect = true});
    kit::Label(t, {.name = "TxtTitle",
                   .place = {.anchor = {0, 0.5f},
                             .pivot = {0, 0.5f},
                             .position = {230, 40},
                             .size = {300, 64}},
                   .text = title,
                   .fontSize = kit::MIN_TEXT_SIZE,
                   .color = kit::INK,
                   .align = engine::TextAlign::Left});
    engine::ui::Text* amount = kit::Label(t, {.name = "TxtCount",
                                              .place = {.anchor = {0, 0.5f},
                                                        .pivot = {0, 0.5f},
                                                        .position = {230, -28},
                                                        .size = {300, 80}},
                                              .fontSize = 62,
                                              .font = kit::TITLE_FONT,
                                              .color = kit::INK,
                                              .align = engine::TextAlign::Left});
    QNUIButton* buy =
        kit::Button(t, {.name = "BtnBuy",
                        .place = {.anchor = {1, 0.5f}, .position = {-150, 0}, .size = {260, 120}},
                        .sprite = buySprite});
    Transform* b = &buy->transform();
    const bool withIcon = !buyIcon.empty();
    if (withIcon)
        kit::Image(b, {.name = "Icon",
                       .place = {.position = {-72, 4}, .size = {60, 60}},
                       .sprite = buyIcon,
                       .preserveAspect = true});
    engine::ui::Text* caption = kit::Label(b, {.name = "Caption",
                                               .place = {.position = {withIcon ? 30.0f : 0.0f, 4},
                                                         .size = {withIcon ? 160.0f : 220.0f, 90}},
                                               .text = buyCaption,
                                               .fontSize = 46,
                                               .font = kit::TITLE_FONT});
    return {&card->gameObject(), amount, buy, caption};
}

const char* PackPicture(SHOPITEM kind) {
    return BoosterSprite(kind);
}

void LayoutShop(ShopPopup2& shop, const kit::PopupParts& parts) {
    Transform* root = &parts.object->transform();
    Transform* c = &parts.content->transform();
    // The balance, under the ribbon.
    engine::ui::Image* pill = kit::SlicedImage(
        c, {.name = "CoinGroup",
            .place = {.anchor = {0.5f, 1}, .position = {0, -70}, .size = {300, 84}},
            .sprite = "UI/panels/hud_pill"});
    kit::Image(&pill->transform(), {.name = "Coin",
                                    .place = {.position = {-104, 2}, .size = {70, 70}},
                                    .sprite = "UI/coins/coin",
                                    .preserveAspect = true});
    shop.txtCoin =
        kit::Label(&pill->transform(), {.name = "TxtCoin",
                                        .place = {.position = {30, 2}, .size = {200, 70}},
                                        .text = "0",
                                        .fontSize = 48,
                                        .font = kit::TITLE_FONT});

    engine::ui::Image* well = kit::SlicedImage(c, {.name = "List",
                                                   .place = kit::Fill({0, 0}, {0, 130}),
                                                   .sprite = "UI/panels/panel_inner",
                                                   .raycastTarget = true});
    GameObject* viewport = kit::Panel(&well->transform(),
                                      {.name = "Viewport", .place = kit::Fill({10, 14}, {10, 14})});
    viewport->AddComponent<engine::ui::RectMask>();
    GameObject* content =
        kit::Panel(&viewport->transform(),
                   {.name = "Content",
                    .place = {.anchor = {0.5f, 1}, .pivot = {0.5f, 1}, .size = {840, 1200}}});
    auto* scroll = well->gameObject().AddComponent<engine::ui::ScrollRect>();
    scroll->viewport = viewport->GetComponent<engine::ui::RectTransform>();
    scroll->content = content->GetComponent<engine::ui::RectTransform>();
    shop.scrollView = scroll;
    Transform* list = &content->transform();

    // The video entries' blocker covers the whole screen while a video runs.
    GameObject* videoLock = kit::Blocker(root, "VideoLockGroup");
    videoLock->SetActive(false);

    float top = CARD_GAP;
    bool moreStarted = false;
    int index = 0;
    for (const ShopEntry& entry : ShopEntries()) {
        if (!entry.shownAtOnce && !moreStarted) {
            moreStarted = true;
            QNUIButton* more = kit::Button(list, {.name = "BtnLoadMore",
                                                  .place = {.anchor = {0.5f, 1},
                                                            .pivot = {0.5f, 1},
                                                            .position = {0, -top},
                                                            .size = {480, 130}},
                                                  .sprite = "UI/buttons/btn_purple",
                                                  .caption = "More offers"});
            kit::Image(&more->transform(),
                       {.name = "Icon",
                        .place = {.anchor = {1, 0.5f}, .position = {-56, 2}, .size = {56, 56}},
                        .sprite = "UI/icons/load_more",
                        .preserveAspect = true});
            // The caption keeps clear of the arrow.
            if (Transform* caption = more->transform().Find("Caption"))
                if (auto* rect = caption->gameObject().GetComponent<engine::ui::RectTransform>())
                    rect->Stretch({24, 18}, {96, 14});
            shop.btnLoadMores = more;
            shop.loadMoreObj = &more->gameObject();
        }
        const std::string name = "Item" + std::to_string(index++);
        const ConfigItemShopData& offer = entry.offer;
        Card card{};
        switch (entry.kind) {
            case ShopEntry::Kind::FreeCoin: {
                card = ShopCard(list, name, top, "UI/coins/gift", "Daily gift",
                                "UI/buttons/btn_green", "", ItemShop_FreeCoin::FREE_CAPTION);
                auto* item = card.root->AddComponent<ItemShop_FreeCoin>();
                item->itemShopData = offer;
                item->txtCounItem = card.amount;
                item->btnBuy = card.buy;
                item->txtButton = card.price;
                break;
            }
            case ShopEntry::Kind::VideoCoin: {
                // The button says what it does; how many are left today stands under it.
                card = ShopCard(list, name, top, "UI/coins/coin_pack_2", "Watch a video",
                                "UI/buttons/btn_orange", "UI/icons/video", "Watch");
                auto* item = card.root->AddComponent<ItemShop_VideoCoin>();
                item->itemShopData = offer;
                item->txtCounItem = card.amount;
                item->btnBuy = card.buy;
                item->lockGroup = videoLock;
                item->txtCountVideo = kit::Label(
                    &card.buy->transform(),
                    {.name = "TxtLeft",
                     .place = {.anchor = {0.5f, 0}, .position = {0, -30}, .size = {300, 50}},
                     .text = std::string("0") + ItemShop_VideoCoin::VIDEOS_LEFT_SUFFIX,
                     .fontSize = kit::MIN_TEXT_SIZE,
                     .color = kit::INK});
                break;
            }
            case ShopEntry::Kind::Pack: {
                card = ShopCard(list, name, top, PackPicture(offer.shopItemType),
                                KindName(offer.shopItemType), "UI/buttons/btn_blue",
                                "UI/coins/coin", "0");
                auto* item = card.root->AddComponent<ItemShop>();
                item->itemShopData = offer;
                item->txtCounItem = card.amount;
                item->txtPrice = card.price;
                item->btnBuy = card.buy;
                break;
            }
        }
        if (entry.kind != ShopEntry::Kind::Pack) {
            // Coins are shown with a coin in front of the number.
            kit::Image(&card.root->transform(),
                       {.name = "Coin",
                        .place = {.anchor = {0, 0.5f}, .position = {258, -28}, .size = {56, 56}},
                        .sprite = "UI/coins/coin",
                        .preserveAspect = true});
            if (auto* rect = card.amount->gameObject().GetComponent<engine::ui::RectTransform>())
                rect->SetAnchoredPosition({296, -28});
        }
        if (!entry.shownAtOnce) shop.listLoadMore_ItemShops.emplace_back(card.root);
        top += CARD_HEIGHT + CARD_GAP;
    }
    if (parts.btnClose)
        kit::View(&parts.btnClose->gameObject(), {.show = "Show/PopIn", .hide = ""});
    videoLock->transform().SetAsLastSibling();
    parts.lockGroup->transform().SetAsLastSibling();
}

}  // namespace

const std::vector<ConfigItemShopData>& SpinWheelEntries() {
    static const std::vector<ConfigItemShopData> entries = {
        {.shopItemType = SHOPITEM::COIN, .countItem = 25},
        {.shopItemType = SHOPITEM::COIN, .countItem = 50},
        {.shopItemType = SHOPITEM::COIN, .countItem = 100},
        {.shopItemType = SHOPITEM::COIN, .countItem = 200},
        {.shopItemType = SHOPITEM::UNDO, .countItem = 1},
        {.shopItemType = SHOPITEM::UNDO, .countItem = 2},
        {.shopItemType = SHOPITEM::SUGGEST, .countItem = 1},
        {.shopItemType = SHOPITEM::SUGGEST, .countItem = 3},
        {.shopItemType = SHOPITEM::SHUFFLE, .countItem = 1},
        {.shopItemType = SHOPITEM::SHUFFLE, .countItem = 2},
    };
    return entries;
}

const std::vector<float>& SpinWheelWeights() {
    static const std::vector<float> weights(10, 10.0f);
    return weights;
}

const std::vector<ShopEntry>& ShopEntries() {
    using K = ShopEntry::Kind;
    static const std::vector<ShopEntry> entries = {
        {K::FreeCoin, {.shopItemType = SHOPITEM::COIN, .countItem = 25}, true},
        {K::VideoCoin, {.shopItemType = SHOPITEM::COIN, .countItem = 20}, true},
        {K::Pack, {.shopItemType = SHOPITEM::SUGGEST, .countItem = 3, .price = 250}, true},
        {K::Pack, {.shopItemType = SHOPITEM::UNDO, .countItem = 3, .price = 250}, true},
        {K::Pack, {.shopItemType = SHOPITEM::SHUFFLE, .countItem = 3, .price = 250}, false},
        {K::Pack, {.shopItemType = SHOPITEM::SUGGEST, .countItem = 10, .price = 750}, false},
        {K::Pack, {.shopItemType = SHOPITEM::UNDO, .countItem = 10, .price = 750}, false},
        {K::Pack, {.shopItemType = SHOPITEM::SHUFFLE, .countItem = 10, .price = 750}, false},
    };
    return entries;
}

SpinPopup* BuildSpinPopup(Transform* parent) {
    return kit::BuildPopup<SpinPopup>(
        parent, {.name = "SpinPopup", .panelSize = {980, 1400}, .title = "Lucky Spin"},
        LayoutWheel);
}

ChestPopup* BuildChestPopup(Transform* parent) {
    return kit::BuildPopup<ChestPopup>(
        parent, {.name = "ChestPopup", .panelSize = {940, 1200}, .title = "Star Chest"},
        LayoutChest);
}

RewardPopup* BuildRewardPopup(Transform* parent) {
    return kit::BuildPopup<RewardPopup>(
        parent,
        {.name = "RewardPopup", .panelSize = {900, 1080}, .title = "Reward", .closeButton = false},
        LayoutReward);
}

ShopPopup2* BuildShopPopup(Transform* parent) {
    return kit::BuildPopup<ShopPopup2>(
        parent, {.name = "ShopPopup2", .panelSize = {980, 1560}, .title = "Shop"}, LayoutShop);
}

void BuildRewardPopups(Transform* parent) {
    BuildSpinPopup(parent);
    BuildChestPopup(parent);
    BuildRewardPopup(parent);
    BuildShopPopup(parent);
}

SpinButtonManager* AttachSpinButton(QNUIButton* button, engine::ui::Image* icon) {
    if (!button) return nullptr;
    Transform* b = &button->transform();
    engine::ui::Image* pill =
        kit::SlicedImage(b, {.name = "CountDown",
                             .place = {.anchor = {0.5f, 0}, .position = {0, -8}, .size = {200, 56}},
                             .sprite = "UI/panels/hud_pill"});
    auto* countdown = pill->gameObject().AddComponent<CountDownTimeGroup>();
    countdown->UseText = true;
    countdown->timeTxt = kit::Label(
        &pill->transform(),
        {.name = "TxtTime", .place = {.size = {190, 50}}, .text = "00:00:00", .fontSize = 34});
    pill->gameObject().SetActive(false);
    auto* manager = button->gameObject().AddComponent<SpinButtonManager>();
    manager->buttonSpin = button;
    manager->icon = icon;
    manager->countDownTimeGroup = countdown;
    return manager;
}

}  // namespace game
