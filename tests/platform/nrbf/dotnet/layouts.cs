// The other side of runtime_layout_test.cpp: writes with the runtime's
// BinaryFormatter a graph that uses what decides the layout of a stream:
// values in place and boxed, an object met again, a cycle, a jagged array
// with nulls, null runs, and two empty lists sharing the runtime's empty
// array.   mono layouts.exe FILE
using System;
using System.IO;
using System.Collections.Generic;
using System.Runtime.Serialization.Formatters.Binary;
[assembly: System.Reflection.AssemblyVersion("1.0.0.0")]
public enum E { X, Y }
[Serializable] public struct S { public int a; public E e; }
[Serializable] public class H {
  public string[][] j; public object[] o; public object b; public object en; public S[] ss; public S s;
  public H next; public H self; public List<int> empty1; public List<int> empty2; public List<string> names;
}
public static class Layouts {
  public static int Main(string[] args) {
    var h = new H {
      j = new string[][] { null, null, new string[] { "a" }, null },
      o = new object[] { null, null, 3, null, E.Y, "z", null },
      b = new S { a = 1 }, en = E.X, ss = new S[] { new S { a = 2 }, new S { a = 3, e = E.Y } }, s = new S { a = 4, e = E.Y },
      empty1 = new List<int>(), empty2 = new List<int>(), names = new List<string> { "n1", "n2", "n3", "n4", "n5" } };
    h.next = new H(); h.self = h; h.next.self = h;
    using (var f = File.Create(args[0])) new BinaryFormatter().Serialize(f, h);
    return 0;
  }
}
