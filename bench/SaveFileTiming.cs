// Times the platform's reference serializer (BinaryFormatter) on one save file, read from and
// written to memory, for bench/savefile-vs-mono.sh. Compiled with tests/interop/SaveModel.cs into
// Stitchbook.Game.exe, so the file's classes resolve.
//   Stitchbook.Game.exe FILE ROUNDS   prints "read_us R write_us W" (means after a warm-up)
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class SaveFileTiming
{
    public static int Main(string[] args)
    {
        if (args.Length != 2)
        {
            Console.Error.WriteLine("usage: Stitchbook.Game.exe FILE ROUNDS");
            return 2;
        }
        byte[] bytes = File.ReadAllBytes(args[0]);
        int rounds = int.Parse(args[1]);
        var formatter = new BinaryFormatter();
        object record = null;
        for (int i = 0; i < rounds / 5 + 1; i++)
        {
            record = formatter.Deserialize(new MemoryStream(bytes));
            formatter.Serialize(new MemoryStream(bytes.Length), record);
        }
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < rounds; i++)
        {
            record = formatter.Deserialize(new MemoryStream(bytes));
        }
        double readUs = clock.Elapsed.TotalMilliseconds * 1000.0 / rounds;
        clock.Restart();
        for (int i = 0; i < rounds; i++)
        {
            formatter.Serialize(new MemoryStream(bytes.Length), record);
        }
        double writeUs = clock.Elapsed.TotalMilliseconds * 1000.0 / rounds;
        Console.WriteLine(string.Format(System.Globalization.CultureInfo.InvariantCulture,
                                        "read_us {0:F1} write_us {1:F1}", readUs, writeUs));
        return 0;
    }
}
