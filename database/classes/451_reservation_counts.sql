-- The bookings of a teacher's start are counted by teacher and start (availability grid and capacity check).
CREATE INDEX IxTbSesAgnLV_ProHor ON dbo.TbSesAgnLV (Cod_Pro, dDatHorIni);
