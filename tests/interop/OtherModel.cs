// The same records as another build of the game might lay them out: built into an assembly
// named Other.Lib, with the fields in another order and fields the game does not know (a
// string, a double, a 64-bit integer, an integer array), so their files have other member
// orders, extra members, inline strings and other object ids.
using System;
using System.Reflection;

[assembly: AssemblyVersion("1.2.3.4")]

public class ModelController
{
    [Serializable]
    public class SaveData
    {
        public string PlayerName = "Ann";
        public int LaunchCount;
        public bool IsCollectionsOpened = true;
        public double Zoom = 1.5;
        public bool IsFirstStart = true;
        public bool IsSoundOn = true;
        public long PlayTime = 123456789012;
        public int LevelIndex;
        public int CollectionIndex;
        [NonSerialized] public SaveCollection[] Collections;
    }

    [Serializable]
    public class SaveCollection
    {
        public LevelImage[] Levels;
        public int Version = 3;
        public bool[] IsLevelLocked;
        public string Title = "Other";
    }

    [Serializable]
    public class LevelImage
    {
        public float Percentage;
        public bool[] Pixels;
        public string Name = "level";
        public int PixelsCount;
        public int Height;
        public int[] Palette = { 1, 2, 3 };
        public int Width;
    }
}
