// The game's saved classes as a C# program declares them, for the interop test.
using System;
using System.Collections.Generic;
using Tenring.Platform;
[assembly: System.Reflection.AssemblyVersion("1.0.0.0")]
public enum TqGameMode { AirGun = 0, ShotGun = 1, AirPistol = 2 }
public enum TqFileVersionControlType { TqDefault = 0, noControl = 1, overwrite = 2, append = 3, update = 4 }
[Serializable] public class MissionData {
  public enum MissionType { Bullseye = 0, SpecScore = 1, TargetScore = 2, ContinueShot = 10, PerfectDouble = 11, PerfectHit = 12 }
  public MissionType missionType; public int missionValue; public int missionValue2;
}
[Serializable] public class StageData {
  public TqGameMode gameMode; public int stageNum; public float maxScore; public List<MissionData> missionList;
  public List<bool> missionClearFlag; public int tryNum; public int finalRank; public bool isPlayable;
}
[Serializable] public class SeasonData { public TqGameMode gameMode; public int seasonNum; public List<StageData> stageList; public bool isPlayable; }
[Serializable] public class UserData {
  public int version; public double totalPlayTime; public string roomName;
  public GuardedInt randomBattle; [NonSerialized] public Action<int> OnRandomBattleChange;
  public GuardedInt adCount; public GuardedInt bucks; public GuardedInt coin; public GuardedInt license; public GuardedInt maxVsReward;
  public GuardedInt medalScoreAirGun; public GuardedInt medalScoreShotgun; public GuardedInt medalScoreAirPistol;
  public List<string> equippedItemList; public List<string> purchasedItemList; public TqGameMode recentGameMode;
  public double lastRandomBattleTime; public double lastFreeBucksTime;
  public int recentAirgunSeasonNum; public int recentShotgungunSeasonNum; public int recentAirpistolSeasonNum;
  public int recentAirgunStageNum; public int recentShotgunStageNum; public int recentAirpistolStageNum;
  public List<SeasonData> airgunSeason; public List<SeasonData> shotgunSeason; public List<SeasonData> airpistolSeason;
  public GuardedInt airgunVSTotalReward; public GuardedInt shotgunVSTotalReward; public GuardedInt airpistolVSTotalReward;
  public double firstPlayTime; public double lastAttendanceDate; public double lastAttendanceDatePDT;
  public Dictionary<string, GuardedInt> flag;
}
[Serializable] public class TqFileData {
  public Version version; public string fileName; public TqFileVersionControlType versionControlType;
  public DateTime readTime; public DateTime writeTime; public object fileBody;
}
