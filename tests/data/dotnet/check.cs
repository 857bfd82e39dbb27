// The other side of dotnet_interop_test.cpp: reads a save file's plain
// stream with the runtime's BinaryFormatter and prints what it holds, or
// writes one.   mono check.exe read FILE | write FILE
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;
using Tenring.Platform;
public static class Check {
  static int Stages(List<SeasonData> l) { int n = 0; if (l != null) foreach (var s in l) if (s != null && s.stageList != null) n += s.stageList.Count; return n; }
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
