// The house consent module: what it says before and after the form, the stored answer across
// runs, the debug reset, the privacy options, and the settings that make consent not needed
// or its information unavailable.
#include <optional>

#include "SdkFixture.h"
#include "engine/sdk/HouseConsent.h"

namespace engine::sdk::testing {
namespace {

class HouseConsentTest : public SdkFixture {
  protected:
    HouseConsent& Consent() { return *Sdk::HouseConsentModule(); }
    // Runs Update and returns what its callback got (a message or "ok").
    std::string Update() {
        std::string result = "none";
        Consent().Update({}, [&](std::optional<FormError> e) { result = e ? e->message : "ok"; });
        Advance(1);
        return result;
    }
};

TEST_F(HouseConsentTest, FormAskedUntilAnsweredAndTheAnswerKept) {
    Install();
    EXPECT_FALSE(Consent().CanRequestAds());
    EXPECT_EQ(Update(), "ok");
    EXPECT_EQ(Consent().Status(), ConsentStatus::Required);

    bool answered = false;
    Consent().LoadAndShowConsentFormIfRequired([&](std::optional<FormError> e) {
        EXPECT_FALSE(e);
        answered = true;
    });
    EXPECT_FALSE(Consent().FormShowing()) << "the form loads first";
    Advance(1);
    ASSERT_EQ(Consent().FormShowing(), HouseConsent::Form::Consent);
    EXPECT_TRUE(Consent().AnswerForm(true));
    EXPECT_FALSE(Consent().FormShowing());
    EXPECT_FALSE(answered) << "the answer arrives at the next poll";
    Advance(0);
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Consent().CanRequestAds());
    EXPECT_EQ(Storage::Current().GetInt(HouseConsent::STORE_KEY, 0), HouseConsent::ACCEPTED);

    // The next run: the stored answer holds before and after the update, and no form shows.
    Install();
    EXPECT_TRUE(Consent().CanRequestAds());
    EXPECT_EQ(Update(), "ok");
    EXPECT_EQ(Consent().Status(), ConsentStatus::Obtained);
}

TEST_F(HouseConsentTest, DeclinedIsNotAskedAgainUntilResetOrPrivacyOptions) {
    Install();
    Update();
    Consent().LoadAndShowConsentFormIfRequired({});
    Advance(1);
    Consent().AnswerForm(false);
    Advance(0);
    EXPECT_FALSE(Consent().CanRequestAds());

    Install();
    Update();
    EXPECT_EQ(Consent().Status(), ConsentStatus::Obtained);
    bool done = false;
    Consent().LoadAndShowConsentFormIfRequired([&](std::optional<FormError>) { done = true; });
    Advance(1);
    EXPECT_TRUE(done);
    EXPECT_FALSE(Consent().FormShowing()) << "not required: the answer was given";
    EXPECT_FALSE(Consent().CanRequestAds());

    // The privacy options show the form again and take a new answer.
    EXPECT_TRUE(Consent().PrivacyOptionsRequired());
    Consent().ShowPrivacyOptionsForm({});
    Advance(1);
    EXPECT_EQ(Consent().FormShowing(), HouseConsent::Form::PrivacyOptions);
    Consent().AnswerForm(true);
    EXPECT_TRUE(Consent().CanRequestAds());

    // A reset forgets the answer: the form is required again.
    Consent().Reset();
    EXPECT_FALSE(Consent().CanRequestAds());
    Update();
    EXPECT_EQ(Consent().Status(), ConsentStatus::Required);
}

TEST_F(HouseConsentTest, SettingsMakeConsentNotNeededOrItsInformationUnavailable) {
    SdkSettings s = Quick();
    s.consentRequired = false;
    Install(s);
    EXPECT_TRUE(Consent().CanRequestAds());
    Update();
    EXPECT_EQ(Consent().Status(), ConsentStatus::NotRequired);

    s.consentRequired = true;
    s.consentUpdateFails = true;
    Install(s);
    EXPECT_EQ(Update(), "The consent information could not be fetched");
    EXPECT_FALSE(Consent().CanRequestAds());
}

TEST_F(HouseConsentTest, OneFormAtATimeAndNoAnswerWithoutAForm) {
    Install();
    EXPECT_FALSE(Consent().AnswerForm(true));
    Consent().ShowPrivacyOptionsForm({});
    Advance(1);
    std::string second;
    Consent().ShowPrivacyOptionsForm(
        [&](std::optional<FormError> e) { second = e ? e->message : "ok"; });
    Advance(0);
    EXPECT_EQ(second, "A consent form is already showing");
}

}  // namespace
}  // namespace engine::sdk::testing
