// The obscured integer as a C# program declares it, for the interop test.
using System;
[assembly: System.Reflection.AssemblyVersion("1.0.0.0")]
namespace Tenring.Platform {
  [Serializable]
  public struct GuardedInt {
    public int cryptoKey;
    public int hiddenValue;
    public int Value { get { return cryptoKey ^ hiddenValue; } }
    public static GuardedInt Of(int v) { var g = new GuardedInt(); g.cryptoKey = 0x2345671; g.hiddenValue = v ^ g.cryptoKey; return g; }
  }
}
