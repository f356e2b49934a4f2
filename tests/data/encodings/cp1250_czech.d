var string s = "Pøíli¹ ¾lu»ouèkı kùò";
// èè
