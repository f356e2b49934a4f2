instance PC_Hero (C_NPC)
{
};
