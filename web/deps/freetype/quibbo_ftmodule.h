/* The font modules of the browser build: TrueType outlines, rendered smooth. No
   auto-hinter: the page draws its letters unhinted (the game's canvas asks for it). */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
