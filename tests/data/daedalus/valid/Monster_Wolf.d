/*************************************************************************
**	Wolf Prototype	"with quotes" and (brackets) and {braces}			**
*************************************************************************/

PROTOTYPE Mst_Default_Wolf(C_Npc)
{
	name							=	"Wolf";
	guild							=	GIL_WOLF;
	aivar[AIV_MM_REAL_ID]			= 	ID_WOLF;
	level							=	6;
//----------------------------------------------------------
	attribute	[ATR_STRENGTH]		=	30;
	attribute	[ATR_DEXTERITY]		=	30;
	attribute	[ATR_HITPOINTS_MAX]	=	60;
	attribute	[ATR_HITPOINTS]		=	60;
	protection	[PROT_BLUNT]		=	30;
	protection	[PROT_EDGE]			=	30;
	damagetype 						=	DAM_EDGE;
	fight_tactic					=	FAI_WOLF;
	senses							= 	SENSE_HEAR | SENSE_SEE | SENSE_SMELL;
	senses_range					=	PERC_DIST_MONSTER_ACTIVE_MAX;
	aivar[AIV_MM_FollowTime]		= FOLLOWTIME_MEDIUM;
	aivar[AIV_MM_FollowInWater] 	= FALSE;
	aivar[AIV_MM_Packhunter] 		= TRUE;
	start_aistate				= ZS_MM_AllScheduler;
	aivar[AIV_MM_RoamStart] 	= OnlyRoutine;
};

//**********
//	Visuals
//**********

func void B_SetVisuals_Wolf()
{
	Mdl_SetVisual			(self,	"Wolf.mds");
	//								Body-Mesh			Body-Tex	Skin-Color	Head-MMS	Head-Tex	Teeth-Tex	ARMOR
	Mdl_SetVisualBody		(self,	"Wol_Body",			DEFAULT,	DEFAULT,	"",			DEFAULT,  	DEFAULT,	-1);
};

INSTANCE Wolf (Mst_Default_Wolf)
{
	B_SetVisuals_Wolf();
	Npc_SetToFistMode(self);
	CreateInvItems (self, ItFoMuttonRaw, 1);
};

INSTANCE YWolf (Mst_Default_Wolf)
{
	name 							=	"Young wolf";
	level							=	3;
	attribute	[ATR_HITPOINTS_MAX]	=	30;
	attribute	[ATR_HITPOINTS]		=	30;
	B_SetVisuals_Wolf();
	Mdl_SetModelScale(self, 0.9, 0.9, 0.9);
	Npc_SetToFistMode(self);
};
