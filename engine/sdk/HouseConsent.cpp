#include "engine/sdk/HouseConsent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/sdk/Sdk.h"
#include "engine/storage/Storage.h"

namespace engine::sdk {

HouseConsent::HouseConsent(const SdkSettings& settings) : settings(settings) {}

int HouseConsent::StoredAnswer() const {
    int answer = Storage::Current().GetInt(STORE_KEY, 0);
    return answer == ACCEPTED || answer == DECLINED ? answer : 0;
}

bool HouseConsent::CanRequestAds() const {
    if (status == ConsentStatus::NotRequired) return true;
    // Before the first update the stored answer still counts, as the real modules do.
    if (!settings.consentRequired) return true;
    return StoredAnswer() == ACCEPTED;
}

void HouseConsent::Reset() {
    Storage::Current().DeleteKey(STORE_KEY);
    Storage::Current().Save();
    status = ConsentStatus::Unknown;
}

void HouseConsent::Update(const ConsentRequestParameters&, Done done) {
    Sdk::After(settings.initSeconds, [this, done = std::move(done)] {
        if (settings.consentUpdateFails) {
            if (done) done(FormError{1, "The consent information could not be fetched"});
            return;
        }
        if (!settings.consentRequired)
            status = ConsentStatus::NotRequired;
        else
            status = StoredAnswer() ? ConsentStatus::Obtained : ConsentStatus::Required;
        if (done) done(std::nullopt);
    });
}

void HouseConsent::LoadAndShowConsentFormIfRequired(Done done) {
    if (status != ConsentStatus::Required) {
        Sdk::After(0, [done = std::move(done)] {
            if (done) done(std::nullopt);
        });
        return;
    }
    OpenForm(Form::Consent, std::move(done));
}

void HouseConsent::ShowPrivacyOptionsForm(Done done) {
    OpenForm(Form::PrivacyOptions, std::move(done));
}

void HouseConsent::OpenForm(Form which, Done done) {
    if (form) {
        Sdk::After(0, [done = std::move(done)] {
            if (done) done(FormError{2, "A consent form is already showing"});
        });
        return;
    }
    // The form "loads" for as long as an ad would, then shows until answered.
    Sdk::After(settings.loadSeconds, [this, which, done = std::move(done)]() mutable {
        form = which;
        formDone = std::move(done);
    });
}

bool HouseConsent::AnswerForm(bool accept) {
    if (!form) return false;
    Storage::Current().SetInt(STORE_KEY, accept ? ACCEPTED : DECLINED);
    Storage::Current().Save();
    if (settings.consentRequired) status = ConsentStatus::Obtained;
    form.reset();
    Done done = std::move(formDone);
    formDone = nullptr;
    Sdk::After(0, [done = std::move(done)] {
        if (done) done(std::nullopt);
    });
    return true;
}

nlohmann::json HouseConsent::Describe() const {
    int answer = StoredAnswer();
    nlohmann::json j;
    j["status"] = ToString(status);
    j["canRequestAds"] = CanRequestAds();
    j["answer"] = answer == ACCEPTED ? "accepted" : answer == DECLINED ? "declined" : "none";
    j["form"] = !form ? nlohmann::json(nullptr)
                      : nlohmann::json(*form == Form::Consent ? "consent" : "privacy");
    return j;
}

}  // namespace engine::sdk
