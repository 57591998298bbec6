// HouseConsent: our consent module. The answer (accepted or declined) is kept in the progress
// store under "ads_consent", so it survives the app. The rule for asking: with
// consentRequired in the settings, ads may be requested only once the user has accepted;
// a user who declined is not asked again unless the stored answer is reset (debug builds do
// that at every start) or the privacy options are opened. Without consentRequired, consent is
// not needed and ads may always be requested.
//
// The form is drawn by the game's overlay from FormShowing(); its buttons call AnswerForm().
#pragma once

#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "engine/sdk/AdNetwork.h"
#include "engine/sdk/SdkSettings.h"

namespace engine::sdk {

class HouseConsent : public ConsentModule {
  public:
    // The progress-store key of the answer: 1 accepted, 2 declined.
    static constexpr const char* STORE_KEY = "ads_consent";
    static constexpr int ACCEPTED = 1;
    static constexpr int DECLINED = 2;

    explicit HouseConsent(const SdkSettings& settings);

    bool CanRequestAds() const override;
    ConsentStatus Status() const override { return status; }
    void Reset() override;
    void Update(const ConsentRequestParameters& parameters, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    bool PrivacyOptionsRequired() const override { return settings.consentRequired; }
    void ShowPrivacyOptionsForm(Done done) override;

    // Which form is on screen, if any: the first request or the privacy options.
    enum class Form { Consent, PrivacyOptions };
    std::optional<Form> FormShowing() const { return form; }
    // The user's answer on the form on screen; false when none shows.
    bool AnswerForm(bool accept);
    // The stored answer: ACCEPTED, DECLINED or 0.
    int StoredAnswer() const;
    nlohmann::json Describe() const;

  private:
    SdkSettings settings;
    ConsentStatus status = ConsentStatus::Unknown;
    std::optional<Form> form;
    Done formDone;
    void OpenForm(Form which, Done done);
};

}  // namespace engine::sdk
