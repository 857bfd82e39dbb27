// The other side of dotnet_interop_test.cpp: reads a save file's plain
// stream with the runtime's BinaryFormatter and prints what it holds, or
// writes one, or writes the profile the test compares byte for byte.
//   mono check.exe read FILE | write FILE | layout FILE
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;
using Tenring.Platform;
public static class Check {
  static int Stages(List<SeasonData> l) { int n = 0; if (l != null) foreach (var s in l) if (s != null && s.stageList != null) n += s.stageList.Count; return n; }
  // A string object of its own: the writer shares a string by identity, and
  // the game holds each text on its own.
  static string T(string s) { return new string(s.ToCharArray()); }
  static MissionData M(MissionData.MissionType t, int v, int v2) { return new MissionData { missionType = t, missionValue = v, missionValue2 = v2 }; }
  // The profile of OurWritersWriteTheRuntimesBytes, member for member.
  static TqFileData LayoutProfile() {
    var u = new UserData();
    u.version = 0; u.totalPlayTime = 5123.25; u.roomName = T("rooms/7");
    u.randomBattle = GuardedInt.Of(3); u.adCount = GuardedInt.Of(0); u.bucks = GuardedInt.Of(55); u.coin = GuardedInt.Of(4321);
    u.license = GuardedInt.Of(2); u.maxVsReward = GuardedInt.Of(800); u.medalScoreAirGun = GuardedInt.Of(12);
    u.medalScoreShotgun = GuardedInt.Of(7); u.medalScoreAirPistol = GuardedInt.Of(1);
    u.equippedItemList = new List<string> { T("aGun01"), T("glove01") };
    u.purchasedItemList = new List<string> { T("aGun01"), T("sGun01"), T("aPistol01"), T("glove01"), T("scope03") };
    u.recentGameMode = TqGameMode.ShotGun; u.lastRandomBattleTime = 45412.5; u.lastFreeBucksTime = 45411.75;
    u.recentAirgunSeasonNum = 1; u.recentShotgungunSeasonNum = 0; u.recentAirpistolSeasonNum = 0;
    u.recentAirgunStageNum = 2; u.recentShotgunStageNum = 1; u.recentAirpistolStageNum = 0;
    u.airgunSeason = new List<SeasonData> {
      new SeasonData { gameMode = TqGameMode.AirGun, seasonNum = 0, isPlayable = true, stageList = new List<StageData> {
        new StageData { gameMode = TqGameMode.AirGun, stageNum = 0, maxScore = 98.5f, tryNum = 4, finalRank = 3, isPlayable = true,
          missionList = new List<MissionData> { M(MissionData.MissionType.Bullseye, 2, 0), M(MissionData.MissionType.SpecScore, 7, 3) },
          missionClearFlag = new List<bool> { true, true } },
        null,
        new StageData { gameMode = TqGameMode.AirGun, stageNum = 2, isPlayable = true,
          missionList = new List<MissionData>(), missionClearFlag = new List<bool>() } } },
      new SeasonData { gameMode = TqGameMode.AirGun, seasonNum = 1, stageList = new List<StageData>() } };
    u.shotgunSeason = new List<SeasonData> {
      new SeasonData { gameMode = TqGameMode.ShotGun, seasonNum = 0, isPlayable = true, stageList = new List<StageData> {
        new StageData { gameMode = TqGameMode.ShotGun, stageNum = 0, maxScore = 21.75f, tryNum = 1, finalRank = 1, isPlayable = true,
          missionList = new List<MissionData> { M(MissionData.MissionType.ContinueShot, 3, 0), M(MissionData.MissionType.PerfectDouble, 1, 0),
                                                M((MissionData.MissionType)77, 5, 6) },
          missionClearFlag = new List<bool> { false, true, false } },
        new StageData { gameMode = TqGameMode.ShotGun, stageNum = 1,
          missionList = new List<MissionData>(), missionClearFlag = new List<bool>() } } } };
    u.airpistolSeason = null;
    u.airgunVSTotalReward = GuardedInt.Of(150); u.shotgunVSTotalReward = GuardedInt.Of(90); u.airpistolVSTotalReward = GuardedInt.Of(5);
    u.firstPlayTime = 45300.125; u.lastAttendanceDate = 45412; u.lastAttendanceDatePDT = 45411.625;
    // sGun02-AdFree and aGun03-AdFree, scrambled, in the order of their keys.
    u.flag = new Dictionary<string, GuardedInt> { { T("29846bf95d8605b03e856cf208"), GuardedInt.Of(0) },
                                                  { T("3b846bf95d8705b03e856cf208"), GuardedInt.Of(1) } };
    return new TqFileData { version = new Version(1, 2, 0), fileName = T("userData"), versionControlType = TqFileVersionControlType.append,
      readTime = new DateTime(2024, 5, 1, 9, 30, 0, DateTimeKind.Local), writeTime = new DateTime(2024, 5, 1, 10, 0, 0, DateTimeKind.Utc),
      fileBody = u };
  }
  public static int Main(string[] args) {
    var bf = new BinaryFormatter();
    if (args[0] == "read") {
      using (var f = File.OpenRead(args[1])) {
        var file = (TqFileData)bf.Deserialize(f);
        var u = (UserData)file.fileBody;
        Console.WriteLine("version " + file.version + " name " + file.fileName + " control " + file.versionControlType + " written " + file.writeTime.Kind + " " + file.writeTime.ToString("o"));
        Console.WriteLine("coin " + u.coin.Value + " bucks " + u.bucks.Value + " license " + u.license.Value + " mode " + u.recentGameMode + " room " + u.roomName);
        Console.WriteLine("owned " + string.Join(",", u.purchasedItemList) + " worn " + (u.equippedItemList == null ? "null" : string.Join(",", u.equippedItemList)));
        Console.WriteLine("stages " + Stages(u.airgunSeason) + " " + Stages(u.shotgunSeason) + " " + Stages(u.airpistolSeason));
        var st = u.shotgunSeason[0].stageList[1];
        Console.WriteLine("stage " + st.stageNum + " score " + st.maxScore + " mission " + st.missionList[0].missionType + " " + st.missionList[0].missionValue + " flags " + string.Join(",", st.missionClearFlag));
        foreach (var kv in u.flag) Console.WriteLine("flag " + kv.Key + " = " + kv.Value.Value);
      }
    } else if (args[0] == "layout") {
      using (var f = File.Create(args[1])) bf.Serialize(f, LayoutProfile());
      Console.WriteLine("wrote " + args[1]);
    } else {
      var u = new UserData();
      u.roomName = "dotnet"; u.coin = GuardedInt.Of(4321); u.bucks = GuardedInt.Of(55); u.license = GuardedInt.Of(2);
      u.purchasedItemList = new List<string> { "aGun01", "sGun01", "scope03" };
      u.equippedItemList = new List<string> { "aGun01" };
      u.recentGameMode = TqGameMode.AirPistol;
      u.airpistolSeason = new List<SeasonData>();
      var s = new SeasonData { gameMode = TqGameMode.AirPistol, seasonNum = 0, isPlayable = true, stageList = new List<StageData>() };
      for (int i = 0; i < 3; i++) s.stageList.Add(new StageData { gameMode = TqGameMode.AirPistol, stageNum = i, maxScore = 40.5f + i, tryNum = i, isPlayable = true,
        missionList = new List<MissionData> { new MissionData { missionType = MissionData.MissionType.SpecScore, missionValue = 7, missionValue2 = 3 } },
        missionClearFlag = new List<bool> { true, false, true } });
      u.airpistolSeason.Add(s);
      u.flag = new Dictionary<string, GuardedInt> { { "33a7", GuardedInt.Of(1) } };
      var file = new TqFileData { version = new Version(1, 2, 0), fileName = "userData", versionControlType = TqFileVersionControlType.append,
        readTime = DateTime.Now, writeTime = new DateTime(2024, 5, 1, 10, 0, 0, DateTimeKind.Local), fileBody = u };
      using (var f = File.Create(args[1])) bf.Serialize(f, file);
      Console.WriteLine("wrote " + args[1]);
    }
    return 0;
  }
}
