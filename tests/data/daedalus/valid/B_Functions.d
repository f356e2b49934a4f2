// **************************************************************
// Helpers: constants, arrays, loops by recursion and if chains
// **************************************************************

const int	MAX_FISH		= 3;
const int	FISH_VALUES[3]	= { 5, 10, 20 };
const string FISH_NAMES[3]	= { "Small {fish}", "Medium (fish)", "Big fish; really" };
var int		Brom_FishGiven;
var string	Brom_LastWord;

/* A block comment with "an odd quote, a } and a ( spanning
   two lines */

func int B_GetFishValue (var int index)
{
	var int value;
	if (index < 0) { return 0; };
	if (index >= MAX_FISH)
	{
		return FISH_VALUES[2];
	}
	else
	{
		value = FISH_VALUES[index];
	};
	return value;
};

func string B_GetFishName (var int index)
{
	if		(index == 0)	{	return FISH_NAMES[0];	}
	else if	(index == 1)	{	return FISH_NAMES[1];	}
	else					{	return FISH_NAMES[2];	};
};

func void B_CountFish (var C_NPC slf, var int n)
{
	if (n <= 0)
	{
		return;
	};
	Brom_FishGiven = Brom_FishGiven + B_GetFishValue (n - 1);
	PrintScreen (ConcatStrings ("Fish: ", IntToString (Brom_FishGiven)), -1, 45, FONT_ScreenSmall, 2);
	B_CountFish (slf, n - 1); // "recursion", as the language has no loops {really}
};

func void B_Brom_Pay ()
{
	var C_ITEM weapon; weapon = Npc_GetEquippedMeleeWeapon (hero);
	if (Hlp_IsValidItem (weapon))
	&& (weapon.value > 100)
	{
		B_GiveInvItems (self, other, ItMi_Gold, (Brom_FishGiven * 2) / 3);
	}
	else if (Npc_HasItems (other, ItMi_Gold) >= 10)
	{
		Npc_RemoveInvItems (other, ItMi_Gold, 10);
	}
	else
	{
		// nothing: "he has no money"
	};
	Brom_LastWord = "Thanks {and goodbye}";
};
