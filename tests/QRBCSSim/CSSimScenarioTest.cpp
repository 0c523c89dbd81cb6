#include <gtest/gtest.h>

#include <string>

#include "QRBCSSim/CSSimScenario.h"
#include "QRBUtil/Util.h"

using namespace Qrbcssim_ns;

TEST(CSSimScenario, ReadsEverySection) {
  TSimScenario scenario;
  std::wstring error;
  ASSERT_TRUE(ReadScenario(R"({
    "version": "3.0.0.5", "location": "/srv/QRBCS",
    "devices": [{"pid": "QRB9", "did": 7, "mac": 255, "hardwareName": "CORE-X", "deviceName": "Studio",
                 "firmware": "9.2.1.0", "type": 13, "ip": "10.0.0.5", "ts": 4711, "comPort": 4}],
    "legacy": [{"ip": "10.0.1.9", "mac": 77, "did": 3, "pid": 1, "ts": 99, "name": "Old"}],
    "logic": [{"pid": 2, "did": 1, "base": 2000, "states": [1, 255]}],
    "pending": {"v6": [{"did": 9}], "legacy": [{"did": 1}, {"did": 2}]},
    "http": [{"uri": "http://127.0.0.1/a", "code": 201, "data": "x"}],
    "commands": [{"code": 5, "text": "ready"}],
    "faults": {"refuse": false, "accessDenied": true, "versionZero": 2, "failReads": [1, 3], "dropAfter": 4}
  })", scenario, error)) << error;
  EXPECT_EQ(scenario.Version, 0x03000005u);
  EXPECT_EQ(scenario.Location, L"/srv/QRBCS");
  ASSERT_EQ(scenario.Devices.size(), 1u);
  EXPECT_EQ(scenario.Devices[0].PID, static_cast<std::uint32_t>(Qrbutil_ns::FourCCToInt("QRB9")));
  EXPECT_EQ(scenario.Devices[0].Firmware, 0x09020100u);
  EXPECT_EQ(scenario.Devices[0].IP, 0x0A000005u);
  EXPECT_EQ(scenario.Devices[0].COMPort, 4);
  EXPECT_EQ(scenario.Legacy.at(0).Name, "Old");
  EXPECT_EQ(scenario.Logic.at(0).Base, 2000u);
  EXPECT_EQ(scenario.Logic.at(0).States.size(), 2u);
  EXPECT_EQ(scenario.PendingV6.size(), 1u);
  EXPECT_EQ(scenario.PendingLegacy.size(), 2u);
  EXPECT_EQ(scenario.Http.at(0).Code, 201u);
  EXPECT_EQ(scenario.Commands.at(5), L"ready");
  EXPECT_TRUE(scenario.Faults.AccessDenied);
  EXPECT_EQ(scenario.Faults.VersionZero, 2u);
  EXPECT_EQ(scenario.Faults.FailReads, (std::vector<std::uint32_t>{1, 3}));
  EXPECT_EQ(scenario.Faults.DropAfter, 4u);
}

TEST(CSSimScenario, BadFilesAreRefusedWithTheirPlaceAndLeaveTheScenario) {
  const struct {
    const char* text;
    const wchar_t* where;
  } cases[] = {
      {"", L"not a JSON text"},
      {"[]", L"scenario: expected an object"},
      {R"({"version": "3.0.0"})", L"version"},
      {R"({"version": "3.0.0.256"})", L"version"},
      {R"({"version": -1})", L"version"},
      {R"({"devices": {}})", L"scenario.devices"},
      {R"({"devices": [7]})", L"devices[0]"},
      {R"({"devices": [{"pid": "QRB99"}]})", L"devices[0].pid"},
      {R"({"devices": [{"ip": "10.0.0"}]})", L"devices[0].ip"},
      {R"({"legacy": [{"name": "much too long a name"}]})", L"legacy[0].name"},
      {R"({"logic": [{"base": 1000}]})", L"logic[0].base"},
      {R"({"http": [{"code": 200}]})", L"http[0].uri"},
      {R"({"commands": [{"code": 1}]})", L"commands[0].text"},
      {R"({"faults": {"refuse": 1}})", L"faults.refuse"},
      {R"({"faults": {"failReads": [-2]}})", L"faults.failReads"},
      {R"({"version": 1, "version": 2})", L"not a JSON text"},
      {R"({"blocks": {"answers": [{"data": [1]}]}})", L"blocks.answers[0].id"},
      {R"({"blocks": {"answers": [{"id": "0x1G"}]}})", L"blocks.answers[0].id"},
      {R"({"blocks": {"answers": [{"id": 1, "drop": 1}]}})", L"blocks.answers[0].drop"},
      {R"({"blocks": {"unsolicited": [{"id": 1, "data": [256]}]}})", L"blocks.unsolicited[0].data"},
      {R"({"blocks": {"unsolicited": [{"id": 1, "len": 256}]}})", L"blocks.unsolicited[0].len"},
      {R"({"blocks": {"unsolicited": [{"id": 1, "tag": 300}]}})", L"blocks.unsolicited[0].tag"},
      {R"({"blocks": {"unsolicited": [{"id": 1, "delay": 60001}]}})", L"blocks.unsolicited[0].delay"},
      {R"({"pending": {"errors": [{"ip": "1.2.3"}]}})", L"pending.errors[0].ip"},
      {R"({"faults": {"sendStates": [256]}})", L"faults.sendStates"},
      {R"({"faults": {"readStates": "11"}})", L"faults.readStates"},
  };
  for (const auto& c : cases) {
    TSimScenario scenario;
    scenario.Version = 77;
    std::wstring error;
    EXPECT_FALSE(ReadScenario(c.text, scenario, error)) << c.text;
    EXPECT_NE(error.find(c.where), std::wstring::npos) << c.text << " -> " << std::string(error.begin(), error.end());
    EXPECT_EQ(scenario.Version, 77u);
  }
}

TEST(CSSimScenario, ReadsTheDevicesBlocksAndScriptedStates) {
  TSimScenario scenario;
  std::wstring error;
  ASSERT_TRUE(ReadScenario(R"({
    "blocks": {
      "answers": [{"id": "0x12340000", "data": [1], "reply": [{"id": 5, "data": [1, 2], "text": "ab", "tag": 9,
                                                              "delay": 20}]},
                  {"id": 7, "drop": true}],
      "unsolicited": [{"id": "0x01F50001", "len": 3}]
    },
    "pending": {"errors": [{"ip": "10.0.0.9", "data": [15, 16]}]},
    "faults": {"sendStates": [4, 10], "readStates": [11]}
  })", scenario, error)) << error;
  ASSERT_EQ(scenario.Answers.size(), 2u);
  EXPECT_EQ(scenario.Answers[0].ID, 0x12340000u);
  EXPECT_EQ(scenario.Answers[0].Data, std::vector<std::uint8_t>{1});
  ASSERT_EQ(scenario.Answers[0].Reply.size(), 1u);
  EXPECT_EQ(scenario.Answers[0].Reply[0].Data, (std::vector<std::uint8_t>{1, 2, 'a', 'b'}));
  EXPECT_EQ(scenario.Answers[0].Reply[0].Tag, 9);
  EXPECT_EQ(scenario.Answers[0].Reply[0].Delay, 20u);
  EXPECT_EQ(scenario.Answers[0].Reply[0].Len, -1);
  EXPECT_TRUE(scenario.Answers[1].Drop);
  ASSERT_EQ(scenario.Unsolicited.size(), 1u);
  EXPECT_EQ(scenario.Unsolicited[0].ID, 0x01F50001u);
  EXPECT_EQ(scenario.Unsolicited[0].Len, 3);
  ASSERT_EQ(scenario.PendingRaw.size(), 1u);
  EXPECT_EQ(scenario.PendingRaw[0].IP, 0x0A000009u);
  EXPECT_EQ(scenario.PendingRaw[0].Payload, (std::vector<std::uint8_t>{0xFE, 0, 0, 2, 15, 16}));
  EXPECT_EQ(scenario.Faults.SendStates, (std::vector<std::int32_t>{4, 10}));
  EXPECT_EQ(scenario.Faults.ReadStates, std::vector<std::int32_t>{11});
}

TEST(CSSimScenario, ReadsTheDevicesFilesAndTransferFaults) {
  TSimScenario scenario;
  std::wstring error;
  ASSERT_TRUE(ReadScenario(R"({
    "devices": [{"did": 7, "files": [{"name": "#Config", "data": [1, 2], "text": "ab"},
                                     {"name": "scene.bin", "data": [9, 8], "size": 5},
                                     {"name": "counted", "size": 3}]}],
    "legacy": [{"did": 1, "valid": false}],
    "faults": {"transfer": {"noStartAnswer": true, "startStatus": "0x82010077", "startText": "Card locked",
                            "dropBlock": 2, "noEndAnswer": true, "wrongCrc": true, "storing": 3,
                            "storingDelay": 5, "storingEndless": true, "hangUp": true}}
  })", scenario, error)) << std::string(error.begin(), error.end());
  const auto& files = scenario.Devices.at(0).Files;
  EXPECT_EQ(files.at("#Config"), (std::vector<std::uint8_t>{1, 2, 'a', 'b'}));
  EXPECT_EQ(files.at("scene.bin"), (std::vector<std::uint8_t>{9, 8, 9, 8, 9}));
  EXPECT_EQ(files.at("counted").size(), 3u);
  EXPECT_FALSE(scenario.Legacy.at(0).Valid);
  const TSimTransferFaults& t = scenario.Faults.Transfer;
  EXPECT_TRUE(t.NoStartAnswer && t.NoEndAnswer && t.WrongCrc && t.StoringEndless && t.HangUp);
  EXPECT_EQ(t.StartStatus, 0x82010077u);
  EXPECT_EQ(t.StartText, "Card locked");
  EXPECT_EQ(t.DropBlock, 2u);
  EXPECT_EQ(t.Storing, 3u);
  EXPECT_EQ(t.StoringDelay, 5u);

  const struct {
    const char* text;
    const wchar_t* where;
  } bad[] = {
      {R"({"devices": [{"files": [{"data": [1]}]}]})", L"devices[0].files[0].name"},
      {R"({"devices": [{"files": [{"name": ""}]}]})", L"devices[0].files[0].name"},
      {R"({"devices": [{"files": [{"name": "a", "size": 16777217}]}]})", L"devices[0].files[0].size"},
      {R"({"devices": [{"files": [{"name": "a", "size": 16777216}, {"name": "b", "size": 16777216},
                                  {"name": "c", "size": 16777216}, {"name": "d", "size": 16777216},
                                  {"name": "e", "size": 1}]}]})", L"at most 64 MiB of files in all"},
      {R"({"legacy": [{"valid": 1}]})", L"legacy[0].valid"},
      {R"({"faults": {"transfer": {"storing": 2001}}})", L"faults.transfer.storing"},
      {R"({"faults": {"transfer": {"storingDelay": 1001}}})", L"faults.transfer.storingDelay"},
      {R"({"faults": {"transfer": {"hangUp": "yes"}}})", L"faults.transfer.hangUp"},
      {R"({"faults": {"transfer": []}})", L"faults.transfer"},
  };
  for (const auto& c : bad) {
    TSimScenario untouched;
    untouched.Version = 77;
    EXPECT_FALSE(ReadScenario(c.text, untouched, error)) << c.text;
    EXPECT_NE(error.find(c.where), std::wstring::npos) << c.text << " -> " << std::string(error.begin(), error.end());
    EXPECT_EQ(untouched.Version, 77u);
  }
}
