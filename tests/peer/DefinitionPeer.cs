// Reads and writes avatar definitions with the runtime's own binary object-graph serialiser, so
// the tests can check the C++ writer and reader against it byte stream for byte stream.
//
//   DefinitionPeer encode OUT.bin   < dump     builds the graph described by the dump, serialises it
//   DefinitionPeer decode IN.bin    > dump     deserialises and prints the graph as a dump
//   DefinitionPeer bench IN.bin N              N round trips (deserialise + serialise), prints ns each
//
// Dump, one line each (a text is the rest of its line after a quote; "~" stands for null):
//   R text            race name
//   W n|~             wardrobe count, then n lines "w text"
//   C n|~             colour count, then per colour "c count n|~ text" and its n "h chan mCol aCol"
//   D n|~             DNA count, then n lines "d val text"
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class BinaryDefinition {
    public AvatarDefinition adf;
}

[Serializable]
public struct AvatarDefinition {
    public string RaceName;
    public string[] Wardrobe;
    public SharedColorDef[] Colors;
    public DnaDef[] Dna;
}

[Serializable]
public struct SharedColorDef {
    public string name;
    public int count;
    public ColorDef[] channels;
}

[Serializable]
public struct ColorDef {
    public int chan;
    public uint mCol;
    public uint aCol;
}

[Serializable]
public struct DnaDef {
    public string Name;
    public int val;
}

public static class DefinitionPeer {
    static string Text(string field) {
        if (field == "~") return null;
        if (!field.StartsWith("'")) throw new FormatException("text expected: " + field);
        // Interned, so equal texts are one object and the serialiser writes them once.
        return string.Intern(field.Substring(1).Replace("\\n", "\n").Replace("\\\\", "\\"));
    }

    static string Show(string s) {
        return s == null ? "~" : "'" + s.Replace("\\", "\\\\").Replace("\n", "\\n");
    }

    class Lines {
        readonly string[] lines;
        int next;
        public Lines(string all) { lines = all.Split(new[] { '\n' }, StringSplitOptions.RemoveEmptyEntries); }
        public string[] Take(string tag, int parts) {
            if (next >= lines.Length) throw new FormatException("dump ends before " + tag);
            string line = lines[next++];
            string[] p = line.Split(new[] { ' ' }, parts);
            if (p[0] != tag || p.Length != parts) throw new FormatException("expected " + tag + ": " + line);
            return p;
        }
    }

    static int Count(string field) { return field == "~" ? -1 : int.Parse(field); }

    static AvatarDefinition Parse(string dump) {
        var l = new Lines(dump);
        var adf = new AvatarDefinition();
        adf.RaceName = Text(l.Take("R", 2)[1]);
        int n = Count(l.Take("W", 2)[1]);
        if (n >= 0) {
            adf.Wardrobe = new string[n];
            for (int i = 0; i < n; ++i) adf.Wardrobe[i] = Text(l.Take("w", 2)[1]);
        }
        n = Count(l.Take("C", 2)[1]);
        if (n >= 0) {
            adf.Colors = new SharedColorDef[n];
            for (int i = 0; i < n; ++i) {
                string[] c = l.Take("c", 4);
                adf.Colors[i].count = int.Parse(c[1]);
                adf.Colors[i].name = Text(c[3]);
                int m = Count(c[2]);
                if (m < 0) continue;
                adf.Colors[i].channels = new ColorDef[m];
                for (int k = 0; k < m; ++k) {
                    string[] h = l.Take("h", 4);
                    adf.Colors[i].channels[k].chan = int.Parse(h[1]);
                    adf.Colors[i].channels[k].mCol = uint.Parse(h[2]);
                    adf.Colors[i].channels[k].aCol = uint.Parse(h[3]);
                }
            }
        }
        n = Count(l.Take("D", 2)[1]);
        if (n >= 0) {
            adf.Dna = new DnaDef[n];
            for (int i = 0; i < n; ++i) {
                string[] d = l.Take("d", 3);
                adf.Dna[i].val = int.Parse(d[1]);
                adf.Dna[i].Name = Text(d[2]);
            }
        }
        return adf;
    }

    static string Dump(AvatarDefinition adf) {
        var s = new StringBuilder();
        s.Append("R ").Append(Show(adf.RaceName)).Append('\n');
        s.Append("W ").Append(adf.Wardrobe == null ? "~" : adf.Wardrobe.Length.ToString()).Append('\n');
        if (adf.Wardrobe != null)
            foreach (string w in adf.Wardrobe) s.Append("w ").Append(Show(w)).Append('\n');
        s.Append("C ").Append(adf.Colors == null ? "~" : adf.Colors.Length.ToString()).Append('\n');
        if (adf.Colors != null)
            foreach (SharedColorDef c in adf.Colors) {
                s.Append("c ").Append(c.count).Append(' ')
                    .Append(c.channels == null ? "~" : c.channels.Length.ToString()).Append(' ')
                    .Append(Show(c.name)).Append('\n');
                if (c.channels != null)
                    foreach (ColorDef h in c.channels)
                        s.Append("h ").Append(h.chan).Append(' ').Append(h.mCol).Append(' ').Append(h.aCol).Append('\n');
            }
        s.Append("D ").Append(adf.Dna == null ? "~" : adf.Dna.Length.ToString()).Append('\n');
        if (adf.Dna != null)
            foreach (DnaDef d in adf.Dna) s.Append("d ").Append(d.val).Append(' ').Append(Show(d.Name)).Append('\n');
        return s.ToString();
    }

    static byte[] Serialise(AvatarDefinition adf) {
        using (var stream = new MemoryStream()) {
            new BinaryFormatter().Serialize(stream, new BinaryDefinition { adf = adf });
            return stream.ToArray();
        }
    }

    static AvatarDefinition Deserialise(byte[] bytes) {
        using (var stream = new MemoryStream(bytes)) {
            return ((BinaryDefinition)new BinaryFormatter().Deserialize(stream)).adf;
        }
    }

    public static int Main(string[] args) {
        try {
            if (args.Length == 2 && args[0] == "encode") {
                File.WriteAllBytes(args[1], Serialise(Parse(Console.In.ReadToEnd())));
                return 0;
            }
            if (args.Length == 2 && args[0] == "decode") {
                var stdout = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
                stdout.Write(Dump(Deserialise(File.ReadAllBytes(args[1]))));
                stdout.Flush();
                return 0;
            }
            if (args.Length == 3 && args[0] == "bench") {
                byte[] bytes = File.ReadAllBytes(args[1]);
                int n = int.Parse(args[2]);
                Serialise(Deserialise(bytes)); // warm up the serialiser's caches first
                var clock = Stopwatch.StartNew();
                for (int i = 0; i < n; ++i) bytes = Serialise(Deserialise(bytes));
                Console.WriteLine((clock.Elapsed.TotalMilliseconds * 1e6 / n).ToString("F0"));
                return 0;
            }
            Console.Error.WriteLine("usage: DefinitionPeer encode OUT | decode IN | bench IN N");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }
}
