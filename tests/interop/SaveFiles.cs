// Writes and reads save files with the platform's reference serializer (BinaryFormatter), in
// the savetool's JSON form, so the tests can hold the game's own reader and writer against it.
//   SaveFiles.exe write JSON OUT    serializes the record described by JSON to OUT
//   SaveFiles.exe read FILE         deserializes FILE and prints it as one line of JSON
//   SaveFiles.exe rewrite IN OUT    deserializes IN and serializes the result again to OUT
// Exit status 0 done, 1 failed (one line on stderr), 2 wrong usage. Compiled together with one
// of the model files, which decides the assembly and the field layout the files get.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public static class SaveFiles
{
    public static int Main(string[] args)
    {
        try
        {
            if (args.Length == 3 && args[0] == "write")
            {
                Write(FromJson(Json.Parse(File.ReadAllText(args[1]))), args[2]);
                return 0;
            }
            if (args.Length == 2 && args[0] == "read")
            {
                Console.Out.Write(ToJson(Read(args[1])) + "\n");
                return 0;
            }
            if (args.Length == 3 && args[0] == "rewrite")
            {
                Write(Read(args[1]), args[2]);
                return 0;
            }
        }
        catch (Exception e)
        {
            Console.Error.WriteLine("SaveFiles: " + e.GetType().Name + ": " + e.Message.Replace('\n', ' '));
            return 1;
        }
        Console.Error.WriteLine("usage: SaveFiles.exe write JSON OUT | read FILE | rewrite IN OUT");
        return 2;
    }

    static object Read(string path)
    {
        using (var stream = File.OpenRead(path))
        {
            return new BinaryFormatter().Deserialize(stream);
        }
    }

    static void Write(object record, string path)
    {
        using (var stream = File.Create(path))
        {
            new BinaryFormatter().Serialize(stream, record);
        }
    }

    // ---- JSON to records

    static object FromJson(object json)
    {
        var o = (Dictionary<string, object>)json;
        switch ((string)o["type"])
        {
            case "SaveData":
                var data = new ModelController.SaveData();
                data.CollectionIndex = Int(o["CollectionIndex"]);
                data.LevelIndex = Int(o["LevelIndex"]);
                data.IsSoundOn = (bool)o["IsSoundOn"];
                data.IsFirstStart = (bool)o["IsFirstStart"];
                data.IsCollectionsOpened = (bool)o["IsCollectionsOpened"];
                data.LaunchCount = Int(o["LaunchCount"]);
                return data;
            case "SaveCollection":
                var collection = new ModelController.SaveCollection();
                collection.IsLevelLocked = Bools(o["IsLevelLocked"]);
                var levels = o["Levels"] as List<object>;
                if (levels != null)
                {
                    collection.Levels = new ModelController.LevelImage[levels.Count];
                    for (int k = 0; k < levels.Count; k++)
                    {
                        if (levels[k] != null)
                        {
                            collection.Levels[k] = Level((Dictionary<string, object>)levels[k]);
                        }
                    }
                }
                return collection;
        }
        throw new FormatException("unknown record type");
    }

    static ModelController.LevelImage Level(Dictionary<string, object> o)
    {
        var level = new ModelController.LevelImage();
        level.Width = Int(o["Width"]);
        level.Height = Int(o["Height"]);
        level.PixelsCount = Int(o["PixelsCount"]);
        level.Pixels = Bools(o["Pixels"]);
        level.Percentage = Float(o["Percentage"]);
        return level;
    }

    static int Int(object value)
    {
        return int.Parse(((JsonNumber)value).Text, NumberStyles.Integer, CultureInfo.InvariantCulture);
    }

    static float Float(object value)
    {
        var text = value as string;
        if (text == "NaN")
        {
            // The quiet NaN the game writes (the platform's own float.NaN has the sign bit set).
            return BitConverter.ToSingle(BitConverter.GetBytes(0x7fc00000), 0);
        }
        if (text == "Infinity")
        {
            return float.PositiveInfinity;
        }
        if (text == "-Infinity")
        {
            return float.NegativeInfinity;
        }
        return ParseFloat(((JsonNumber)value).Text);
    }

    // Through double: this runtime's float.Parse refuses "3.4028235e+38", the shortest form of
    // float.MaxValue, as too large. Shortest float forms have at most 9 digits, far from the
    // halfway points where rounding twice could differ. Its parser also drops the sign of a
    // zero, which the game's files keep.
    static float ParseFloat(string text)
    {
        var value = (float)double.Parse(text, NumberStyles.Float, CultureInfo.InvariantCulture);
        if (value == 0 && text.StartsWith("-"))
        {
            return BitConverter.ToSingle(BitConverter.GetBytes(unchecked((int)0x80000000)), 0);
        }
        return value;
    }

    static bool[] Bools(object value)
    {
        var list = value as List<object>;
        if (list == null)
        {
            return null;
        }
        var result = new bool[list.Count];
        for (int i = 0; i < list.Count; i++)
        {
            result[i] = (bool)list[i];
        }
        return result;
    }

    // ---- records to JSON, exactly as the savetool prints them

    static string ToJson(object record)
    {
        var data = record as ModelController.SaveData;
        if (data != null)
        {
            return "{\"type\":\"SaveData\",\"CollectionIndex\":" + Str(data.CollectionIndex) +
                   ",\"LevelIndex\":" + Str(data.LevelIndex) + ",\"IsSoundOn\":" + Str(data.IsSoundOn) +
                   ",\"IsFirstStart\":" + Str(data.IsFirstStart) +
                   ",\"IsCollectionsOpened\":" + Str(data.IsCollectionsOpened) +
                   ",\"LaunchCount\":" + Str(data.LaunchCount) + "}";
        }
        var collection = record as ModelController.SaveCollection;
        if (collection == null)
        {
            throw new FormatException("the root is " + record.GetType().FullName);
        }
        var out_ = new StringBuilder("{\"type\":\"SaveCollection\",\"IsLevelLocked\":");
        AppendBools(out_, collection.IsLevelLocked);
        out_.Append(",\"Levels\":");
        if (collection.Levels == null)
        {
            return out_.Append("null}").ToString();
        }
        out_.Append('[');
        for (int k = 0; k < collection.Levels.Length; k++)
        {
            if (k > 0)
            {
                out_.Append(',');
            }
            var level = collection.Levels[k];
            if (level == null)
            {
                out_.Append("null");
                continue;
            }
            out_.Append("{\"Width\":").Append(Str(level.Width));
            out_.Append(",\"Height\":").Append(Str(level.Height));
            out_.Append(",\"PixelsCount\":").Append(Str(level.PixelsCount));
            out_.Append(",\"Pixels\":");
            AppendBools(out_, level.Pixels);
            out_.Append(",\"Percentage\":").Append(FormatFloat(level.Percentage)).Append('}');
        }
        return out_.Append("]}").ToString();
    }

    static string Str(int value)
    {
        return value.ToString(CultureInfo.InvariantCulture);
    }

    static string Str(bool value)
    {
        return value ? "true" : "false";
    }

    static void AppendBools(StringBuilder out_, bool[] values)
    {
        if (values == null)
        {
            out_.Append("null");
            return;
        }
        out_.Append('[');
        for (int i = 0; i < values.Length; i++)
        {
            out_.Append(i > 0 ? "," : "").Append(Str(values[i]));
        }
        out_.Append(']');
    }

    // The shortest digits that read back to the same float, laid out fixed or with an exponent,
    // whichever is shorter (fixed on a tie), as the savetool writes them.
    static string FormatFloat(float value)
    {
        if (float.IsNaN(value))
        {
            return "\"NaN\"";
        }
        if (float.IsInfinity(value))
        {
            return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        }
        if (value == 0)
        {
            return BitConverter.GetBytes(value)[3] >= 0x80 ? "-0.0" : "0";
        }
        string sign = value < 0 ? "-" : "";
        float magnitude = Math.Abs(value);
        string digits = null;
        int exponent = 0;
        for (int precision = 1; precision <= 9 && digits == null; precision++)
        {
            string e = magnitude.ToString("E" + (precision - 1), CultureInfo.InvariantCulture);
            if (ParseFloat(e) == magnitude)
            {
                int at = e.IndexOf('E');
                digits = e.Substring(0, at).Replace(".", "").TrimEnd('0');
                exponent = int.Parse(e.Substring(at + 1), NumberStyles.Integer, CultureInfo.InvariantCulture);
            }
        }
        if (string.IsNullOrEmpty(digits))
        {
            throw new FormatException("no round-trip form for " + value.ToString("R", CultureInfo.InvariantCulture));
        }
        int n = digits.Length;
        string scientific = digits.Substring(0, 1) + (n > 1 ? "." + digits.Substring(1) : "") + "e" +
                            (exponent < 0 ? "-" : "+") + Math.Abs(exponent).ToString("00", CultureInfo.InvariantCulture);
        string fixedForm;
        if (exponent >= n - 1)
        {
            fixedForm = digits + new string('0', exponent - (n - 1));
        }
        else if (exponent >= 0)
        {
            fixedForm = digits.Substring(0, exponent + 1) + "." + digits.Substring(exponent + 1);
        }
        else
        {
            fixedForm = "0." + new string('0', -exponent - 1) + digits;
        }
        return sign + (fixedForm.Length <= scientific.Length ? fixedForm : scientific);
    }
}

// A JSON number, kept as its text so that each field parses it at its own precision.
sealed class JsonNumber
{
    public string Text;
}

// Just enough JSON for the savetool's form: objects, arrays, strings without escapes beyond \"
// and \\, numbers, true, false, null.
static class Json
{
    public static object Parse(string text)
    {
        int i = 0;
        object value = Value(text, ref i);
        Skip(text, ref i);
        if (i != text.Length)
        {
            throw new FormatException("text after the JSON value");
        }
        return value;
    }

    static void Skip(string s, ref int i)
    {
        while (i < s.Length && char.IsWhiteSpace(s[i]))
        {
            i++;
        }
    }

    static void Expect(string s, ref int i, char c)
    {
        Skip(s, ref i);
        if (i >= s.Length || s[i] != c)
        {
            throw new FormatException("expected '" + c + "' at " + i);
        }
        i++;
    }

    static bool Word(string s, ref int i, string word)
    {
        if (string.CompareOrdinal(s, i, word, 0, word.Length) != 0)
        {
            return false;
        }
        i += word.Length;
        return true;
    }

    static object Value(string s, ref int i)
    {
        Skip(s, ref i);
        if (i >= s.Length)
        {
            throw new FormatException("unexpected end of JSON");
        }
        char c = s[i];
        if (c == '{')
        {
            var o = new Dictionary<string, object>();
            i++;
            Skip(s, ref i);
            if (i < s.Length && s[i] == '}')
            {
                i++;
                return o;
            }
            for (;;)
            {
                Skip(s, ref i);
                string key = String(s, ref i);
                Expect(s, ref i, ':');
                o[key] = Value(s, ref i);
                Skip(s, ref i);
                if (i < s.Length && s[i] == ',')
                {
                    i++;
                    continue;
                }
                Expect(s, ref i, '}');
                return o;
            }
        }
        if (c == '[')
        {
            var list = new List<object>();
            i++;
            Skip(s, ref i);
            if (i < s.Length && s[i] == ']')
            {
                i++;
                return list;
            }
            for (;;)
            {
                list.Add(Value(s, ref i));
                Skip(s, ref i);
                if (i < s.Length && s[i] == ',')
                {
                    i++;
                    continue;
                }
                Expect(s, ref i, ']');
                return list;
            }
        }
        if (c == '"')
        {
            return String(s, ref i);
        }
        if (Word(s, ref i, "true"))
        {
            return true;
        }
        if (Word(s, ref i, "false"))
        {
            return false;
        }
        if (Word(s, ref i, "null"))
        {
            return null;
        }
        int start = i;
        while (i < s.Length && "+-0123456789.eE".IndexOf(s[i]) >= 0)
        {
            i++;
        }
        if (i == start)
        {
            throw new FormatException("unexpected '" + c + "' at " + i);
        }
        return new JsonNumber { Text = s.Substring(start, i - start) };
    }

    static string String(string s, ref int i)
    {
        Expect(s, ref i, '"');
        var text = new StringBuilder();
        while (i < s.Length && s[i] != '"')
        {
            if (s[i] == '\\' && i + 1 < s.Length)
            {
                i++;
            }
            text.Append(s[i++]);
        }
        Expect(s, ref i, '"');
        return text.ToString();
    }
}
