// The game's save records as the reference serializer sees them: classes of the same names
// nested in ModelController, with the fields in the game's order, built into an assembly named
// Stitchbook.Game, version 0.0.0.0, neutral culture, no public key.
using System;
using System.Reflection;

[assembly: AssemblyVersion("0.0.0.0")]
[assembly: AssemblyCulture("")]

public class ModelController
{
    [Serializable]
    public class SaveData
    {
        public int CollectionIndex;
        public int LevelIndex;
        public bool IsSoundOn = true;
        public bool IsFirstStart = true;
        public bool IsCollectionsOpened = true;
        public int LaunchCount;
        [NonSerialized] public SaveCollection[] Collections;
#pragma warning disable 0169  // never set here; the game's record has it, unsaved
        [NonSerialized] private ModelController _modelController;
#pragma warning restore 0169
    }

    [Serializable]
    public class SaveCollection
    {
        public bool[] IsLevelLocked;
        public LevelImage[] Levels;
    }

    [Serializable]
    public class LevelImage
    {
        public int Width;
        public int Height;
        public int PixelsCount;
        public bool[] Pixels;
        public float Percentage;
    }
}
