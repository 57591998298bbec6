#include "game/ads/GameAdsManager.h"

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"
#include "game/data/Config.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/GameHub.h"

namespace game {

using engine::sdk::AdError;
using engine::sdk::AdInfo;
using engine::sdk::Sdk;

namespace {

void AdsLog(const std::string& text) {
    engine::Log("ADS. " + text);
}

}  // namespace

// ---- Start ----------------------------------------------------------------------------------

void GameAdsManager::Start() {
    if (!_isRelease) {
        _appKey = APP_KEY_DEBUG;
        _bannerAdUnitId = BANNER_ID_DEBUG;
        _interstitialAdUnitId = INTER_ID_DEBUG;
    }
    engine::sdk::AdMediation& mediation = Sdk::Mediation();
    engine::Ref<engine::Object> owner(this);
    mediation.onInitSuccess.AddListener([this] { EnableAds(); }, owner);
    mediation.onInitFailed.AddListener(
        [](const AdError& error) {
            engine::LogWarning(engine::Str("ADS. Init failed: ", error.message,
                                           "; no ads until the app starts again"));
        },
        owner);
    Sdk::Second().SubscribeToImpressionData(mediation);
    mediation.Init({.appKey = _appKey, .userId = "", .rewarded = true});
}

void GameAdsManager::EnableAds() {
    if (enabled) return;
    enabled = true;
    AdsLog("Init success");
    engine::sdk::AdMediation& mediation = Sdk::Mediation();
    engine::Ref<engine::Object> owner(this);
    mediation.onImpressionData.AddListener(
        [this](const engine::sdk::ImpressionData& data) { OnImpression(data); }, owner);

    _bannerAd = mediation.CreateBanner(
        _bannerAdUnitId, {.placement = "", .displayOnLoad = true, .respectSafeArea = false});
    _bannerAd->onLoaded.AddListener([](const AdInfo&) { AdsLog("Banner loaded"); }, owner);
    _bannerAd->onLoadFailed.AddListener(
        [](const AdError& error) { AdsLog("Banner load failed: " + error.message); }, owner);

    _interstitialAd = mediation.CreateInterstitial(_interstitialAdUnitId);
    SubscribeInterstitial();
    SubscribeRewarded();

    _bannerAd->Load();
    _interstitialAd->Load();
}

void GameAdsManager::SubscribeInterstitial() {
    engine::Ref<engine::Object> owner(this);
    _interstitialAd->onLoaded.AddListener(
        [this](const AdInfo&) {
            AdsLog("InterstitialAd loaded");
            _interLoadRetryCount = 0;
        },
        owner);
    _interstitialAd->onLoadFailed.AddListener(
        [this](const AdError& error) {
            AdsLog("InterstitialAd load failed: " + error.message);
            if (_interLoadRetryCount < INTER_MAX_RETRIES) StartRoutine(RetryLoadInterstitial());
        },
        owner);
    _interstitialAd->onClosed.AddListener(
        [this](const AdInfo&) {
            AdsLog("InterstitialAd closed");
            _interLastShownTime = Config::GetTimeStamp();
            AdCallback callback = _interstitialAdCallBack;  // it may start a new show
            callback(AdResultState::SUCCESS);
            if (_interstitialAd) _interstitialAd->Load();
        },
        owner);
    _interstitialAd->onDisplayed.AddListener(
        [](const AdInfo&) { AdsLog("InterstitialAd displayed"); }, owner);
    _interstitialAd->onDisplayFailed.AddListener(
        [this](const AdError& error, const AdInfo&) {
            AdsLog("InterstitialAd display failed: " + error.message);
            AdCallback callback = _interstitialAdCallBack;
            callback(AdResultState::FAIL);
            if (_interstitialAd) _interstitialAd->Load();
        },
        owner);
}

void GameAdsManager::SubscribeRewarded() {
    engine::sdk::AdMediation& mediation = Sdk::Mediation();
    engine::Ref<engine::Object> owner(this);
    mediation.onRewardedRewarded.AddListener(
        [this](const AdInfo&) {
            AdsLog("RewardedAd rewarded");
            if (auto* analytics = GameHub::AnalyticsIfAny()) analytics->LogRewarded();
            // A reward with no show waiting (its result already given) is not paid twice.
            if (!rewardedAwaited) return;
            rewardedAwaited = false;
            StartRoutine(DeliverRewardedResult(AdResultState::SUCCESS));
        },
        owner);
    mediation.onRewardedClosed.AddListener(
        [this](const AdInfo&) {
            AdsLog("RewardedAd closed");
            if (rewardedAwaited) StartRoutine(FailRewardedUnlessRewarded());
        },
        owner);
    mediation.onRewardedUnavailable.AddListener([] { AdsLog("RewardedAd unavailable"); }, owner);
    mediation.onRewardedShowFailed.AddListener(
        [this](const AdError& error, const AdInfo&) {
            AdsLog("RewardedAd show failed: " + error.message);
            if (!rewardedAwaited) return;
            rewardedAwaited = false;
            StartRoutine(DeliverRewardedResult(AdResultState::FAIL));
        },
        owner);
}

void GameAdsManager::OnImpression(const engine::sdk::ImpressionData& data) {
    if (!data.revenue) return;
    if (auto* analytics = GameHub::AnalyticsIfAny())
        analytics->LogAdRevenue(AD_PLATFORM, data.adNetwork, data.instanceName, data.adUnit, "USD",
                                *data.revenue);
}

// ---- Interstitial ---------------------------------------------------------------------------

bool GameAdsManager::ShowInterstitialAd(AdCallback callback) {
    if (IsInterstitialAdAvaiable()) {
        if (auto* analytics = GameHub::AnalyticsIfAny()) analytics->LogShowInter(Config::currLevel);
        _interstitialAdCallBack = callback ? std::move(callback) : [](AdResultState) {};
        _interstitialAd->Show();
        return true;
    }
    AdsLog("InterstitialAd show failed!");
    return false;
}

bool GameAdsManager::IsInterstitialAdAvaiable() {
    const int64_t now = Config::GetTimeStamp();
    if (now - _rewardedLastShownTime <= REWARDED_SHOW_MIN_INTERVAL) {
        AdsLog("InterstitialAd: do not show, cause RewardedAd was shown recently");
        return false;
    }
    if (now - _interLastShownTime <= INTER_SHOW_MIN_INTERVAL) {
        AdsLog("InterstitialAd: do not show, cause show interval not elapsed");
        return false;
    }
    if (_interstitialAd && _interstitialAd->IsReady()) return true;
    AdsLog("InterstitialAd: CAN NOT SHOW");
    if (_interstitialAd) _interstitialAd->Load();
    return false;
}

engine::Routine GameAdsManager::RetryLoadInterstitial() {
    ++_interLoadRetryCount;
    AdsLog(engine::Str("InterstitialAd: retry ", _interLoadRetryCount, " in ",
                       INTER_RETRY_WAIT_TIME, " s"));
    co_await engine::WaitForSeconds{INTER_RETRY_WAIT_TIME};
    if (_interstitialAd) _interstitialAd->Load();
}

// ---- Rewarded -------------------------------------------------------------------------------

bool GameAdsManager::IsRewardedAdShowIntervalElapsed() const {
    return Config::GetTimeStamp() - _rewardedLastShownTime > REWARDED_SHOW_MIN_INTERVAL;
}

bool GameAdsManager::IsRewardedAdAvailable() const {
    return Sdk::Mediation().IsRewardedVideoReady();
}

bool GameAdsManager::ShowRewardedAd(AdCallback callback) {
    if (IsRewardedAdAvailable()) {
        _rewardedLastShownTime = Config::GetTimeStamp();
        _rewardedAdCallBack = callback ? std::move(callback) : [](AdResultState) {};
        rewardedAwaited = true;
        Sdk::Mediation().ShowRewardedVideo();
        return true;
    }
    AdsLog("RewardedAd show failed!");
    return false;
}

engine::Routine GameAdsManager::DeliverRewardedResult(AdResultState state) {
    co_await engine::WaitForSecondsRealtime{REWARDED_RESULT_DELAY};
    // A copy: the callback may start a new show, which replaces the held one.
    AdCallback callback = _rewardedAdCallBack;
    callback(state);
}

engine::Routine GameAdsManager::FailRewardedUnlessRewarded() {
    // Some networks report the reward just after the close: it still counts within the wait.
    co_await engine::WaitForSecondsRealtime{REWARDED_RESULT_DELAY};
    if (!rewardedAwaited) co_return;
    rewardedAwaited = false;
    AdsLog("RewardedAd closed before its reward: FAIL");
    AdCallback callback = _rewardedAdCallBack;
    callback(AdResultState::FAIL);
}

// ---- Banner and lifecycle -------------------------------------------------------------------

void GameAdsManager::ShowBanner() {
    if (!_bannerAd) {
        AdsLog("Banner: the ads have not started yet; it loads when they do");
        return;
    }
    _bannerAd->Load();
}

void GameAdsManager::OnApplicationPause(bool paused) {
    Sdk::Mediation().OnApplicationPause(paused);
}

void GameAdsManager::OnDisable() {
    if (_bannerAd) _bannerAd->Destroy();
    if (_interstitialAd) _interstitialAd->Destroy();
    _bannerAd.reset();
    _interstitialAd.reset();
}

}  // namespace game
